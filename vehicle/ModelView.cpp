#include "vehicle/ModelView.h"

#include "gfx/CameraMath.h"
#include "ui/Drawing.h"
#include "ui/RenderStateGuard.h"
#include "vehicle/CornerMapping.h"
#include "vehicle/G3DModelProject.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kFixedEye{0.0f, 0.0f, 3.5f};       // mode 3
constexpr float kCentredEyeDistance = 3.8f;       // mode 5, in front of the centre
constexpr float kReliefCentredEyeDistance = 1.8f; // mode 5 for a relief, behind the centre
constexpr FogRange kReliefTurntableFog{2.5f, 3.5f};
constexpr float kFixedTransitionDistance = 2.5f; // mode 3 as an end of a transition
constexpr float kEmptyOrbitFade = 0.725f;        // an empty model in the editor's orbit
constexpr float kEmptyOrbitFogEnd = 6.0f;        // ... and how far its card shows

// Adds a triangle, first drawing out the batch when it is full.
void addModelTriangle(const float p0[3], const float p1[3], const float p2[3], const float uv0[2],
                      const float uv1[2], const float uv2[2], VertexColour c0, VertexColour c1,
                      VertexColour c2) {
    if (!quadBatch().hasRoom(3, 1)) {
        flushBatch(true, true);
    }
    addTriangle3D(p0, p1, p2, uv0, uv1, uv2, c0, c1, c2);
}

// Binds the texture for 3D triangles, drawing out what the batch holds for another texture.
void useTexture(GLTexture* texture) {
    setBatchMode(BatchMode::Textured3D);
    if (boundTexture() != texture && quadBatch().triangleCount > 0) {
        flushBatch(true, true);
    }
    bindTexture(texture);
}

// How the mesh is drawn: z scale, its colour, which triangle stands out in red, and whether the
// mirrored half is drawn.
struct MeshStyle {
    float zScale = 1.0f;
    VertexColour colour;
    VertexColour highlight;
    int highlightGroup = -1; // none
    int highlightTriangle = -1;
    bool mirrored = true;

    bool highlighted(int group, int triangle) const {
        return group == highlightGroup && triangle == highlightTriangle;
    }
};

// The corners of triangle t of a group: positions (z scaled) and texture coordinates.
void triangleCorners(const G3DModelProject& model, const TriangleGroup& group, int t,
                     const CornerMapping& mapping, float zScale, float points[3][3],
                     float uvs[3][2]) {
    const std::uint16_t* corner = &group.indices[static_cast<std::size_t>(t) * 3];
    for (int k = 0; k < 3; ++k) {
        const Vec3& v = model.vertices[corner[k]];
        points[k][0] = v.x;
        points[k][1] = v.y;
        points[k][2] = v.z * zScale;
        mapping.map(v.x, v.y, uvs[k]);
    }
}

// A triangle and, when `mirrored`, its mirror image in z, with corners of their own.
void addMirroredPair(float points[3][3], const float uvs[3][2], VertexColour colour,
                     bool mirrored) {
    addModelTriangle(points[0], points[1], points[2], uvs[0], uvs[1], uvs[2], colour, colour,
                     colour);
    if (!mirrored) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        points[k][2] = -points[k][2];
    }
    addModelTriangle(points[0], points[1], points[2], uvs[0], uvs[1], uvs[2], colour, colour,
                     colour);
}

// Where a half mesh's shared vertices start in the batch: the stored half, then the mirrored.
struct BatchHalves {
    int front = 0;
    int back = 0;
};

// Puts `count` half-mesh vertices into the batch once for each half drawn.
BatchHalves putHalfVertices(const Vec3* vertices, int count, const CornerMapping& mapping,
                            const MeshStyle& style) {
    QuadBatch& batch = quadBatch();
    const BatchHalves halves{batch.vertexCount, batch.vertexCount + count};
    for (int i = 0; i < count; ++i) {
        const Vec3& v = vertices[i];
        float uv[2];
        mapping.map(v.x, v.y, uv);
        const float z = v.z * style.zScale;
        batch.putVertex(halves.front + i, v.x, v.y, z, uv[0], uv[1], style.colour);
        if (style.mirrored) {
            batch.putVertex(halves.back + i, v.x, v.y, -z, uv[0], uv[1], style.colour);
        }
    }
    batch.vertexCount += style.mirrored ? 2 * count : count;
    return halves;
}

// A triangle of shared vertices, and its mirror image when that half is drawn.
void putMirroredTriangle(const BatchHalves& halves, const std::uint16_t* corner, bool mirrored) {
    QuadBatch& batch = quadBatch();
    batch.putTriangle(halves.front + corner[0], halves.front + corner[1], halves.front + corner[2]);
    if (mirrored) {
        batch.putTriangle(halves.back + corner[0], halves.back + corner[1],
                          halves.back + corner[2]);
    }
}

// The coarse stand-in of the mesh, which the caller has checked fits the batch.
void addCoarseMesh(const CoarseMesh& coarse, const CornerMapping& mapping, const MeshStyle& style) {
    const BatchHalves halves =
        putHalfVertices(coarse.vertices.data(), coarse.vertexCount(), mapping, style);
    for (int t = 0; t < coarse.triangleCount(); ++t) {
        putMirroredTriangle(halves, &coarse.indices[static_cast<std::size_t>(t) * 3],
                            style.mirrored);
    }
}

// The mesh with its vertices shared by the triangles that use them: each stored vertex goes into
// the batch once for each half drawn. The caller has checked that it all fits.
void addSharedMesh(const G3DModelProject& model, const CornerMapping& mapping,
                   const MeshStyle& style) {
    const BatchHalves halves =
        putHalfVertices(model.vertices.data(), model.vertexCount, mapping, style);
    for (int g = 0; g < static_cast<int>(model.triangleGroups.size()); ++g) {
        const TriangleGroup& group = *model.triangleGroups[static_cast<std::size_t>(g)];
        for (int t = 0; t < group.triangleCount; ++t) {
            if (style.highlighted(g, t)) {
                float points[3][3];
                float uvs[3][2];
                triangleCorners(model, group, t, mapping, style.zScale, points, uvs);
                addMirroredPair(points, uvs, style.highlight, style.mirrored);
                continue;
            }
            putMirroredTriangle(halves, &group.indices[static_cast<std::size_t>(t) * 3],
                                style.mirrored);
        }
    }
}

// The mesh triangle by triangle, each with corners of its own; for a model larger than the
// batch, which is drawn out whenever it fills.
void addMeshTriangles(const G3DModelProject& model, const CornerMapping& mapping,
                      const MeshStyle& style) {
    for (int g = 0; g < static_cast<int>(model.triangleGroups.size()); ++g) {
        const TriangleGroup& group = *model.triangleGroups[static_cast<std::size_t>(g)];
        for (int t = 0; t < group.triangleCount; ++t) {
            float points[3][3];
            float uvs[3][2];
            triangleCorners(model, group, t, mapping, style.zScale, points, uvs);
            addMirroredPair(points, uvs, style.highlighted(g, t) ? style.highlight : style.colour,
                            style.mirrored);
        }
    }
}

// The camera one end of a transition takes from a mode.
struct TransitionEnd {
    float fov = ModelView::kFieldOfView;
    FogRange fog;
    float yaw = 0.0f;
    float pitch = 0.0f;
    Vec3 target;
    float distance = 0.0f;
    float zScale = 1.0f;
    float fade = 0.0f;
};

// Makes `end` the start (or, with `isTo`, the end) of every value the transition moves.
void setTransitionEnd(ModelTransition& t, const TransitionEnd& end, bool isTo) {
    const auto put = [isTo](auto& value, const auto& endValue) {
        (isTo ? value.to : value.from) = endValue;
    };
    put(t.fov, end.fov);
    put(t.fogStart, end.fog.start);
    put(t.fogEnd, end.fog.end);
    put(t.yaw, end.yaw);
    put(t.pitch, end.pitch);
    put(t.target, end.target);
    put(t.distance, end.distance);
    put(t.zScale, end.zScale);
    put(t.fade, end.fade);
}

} // namespace

float ModelView::pictureHalfHeight() const {
    const GLTexture& picture = model->picture;
    return static_cast<float>(picture.height) /
           (2.0f * static_cast<float>(std::max(1, picture.width)));
}

CornerMapping ModelView::cornerMapping() const {
    return CornerMapping(model->templateCorners, pictureHalfHeight());
}

std::array<Vec3, 4> ModelView::pictureCorners() const {
    const float a = pictureHalfHeight();
    return {Vec3{-0.5f, -a, 0.0f}, Vec3{0.5f, -a, 0.0f}, Vec3{-0.5f, a, 0.0f}, Vec3{0.5f, a, 0.0f}};
}

int ModelView::batchTriangles() const {
    std::int64_t meshTriangles = 0;
    for (const std::unique_ptr<TriangleGroup>& group : model->triangleGroups) {
        meshTriangles += group->triangleCount;
    }
    return static_cast<int>(drawnTriangles(meshTriangles));
}

const CoarseMesh& ModelView::coarseMesh() {
    coarse.update(*model);
    return coarse;
}

float ModelView::boundingRadius() const {
    const float a = pictureHalfHeight();
    float radius = scalar::sqrtf(0.25f + a * a);
    for (int i = 0; i < model->vertexCount; ++i) {
        radius = std::max(radius, length(model->vertices[static_cast<std::size_t>(i)]));
    }
    return radius;
}

void ModelView::drawModel(float zScale, int alpha, bool highlightOn, int highlightTriangle,
                          int highlightGroup, float fade, bool keepFog, bool setUpFog,
                          bool drawMesh, bool drawCard, bool cardUsesCorners, MeshHalves halves,
                          MeshDetail detail) {
    if (setUpFog) {
        setupFog();
        glEnable(GL_FOG);
    }
    const bool fullPicture = model->pictureLoaded &&
                             model->cameraMode != ModelCameraMode::turntable &&
                             model->cameraMode != ModelCameraMode::centred;
    // A view that did not ask for a size of its own gets the whole thumbnail.
    if (!fullPicture && !model->thumbnailLoaded()) {
        model->ensureThumbnailLoaded();
    }
    useTexture(fullPicture ? &model->picture : &model->thumbnail);

    const float a = pictureHalfHeight();
    const CornerMapping mapping = cornerMapping();

    // The card first: the mesh in front of it blends over it, and it shows through a
    // semi-transparent mesh.
    if (drawCard && fade < kCardHiddenFade) {
        const float edgeX[2] = {0.5f, 0.5f - kCardEdgeFade};
        const float edgeY[2] = {a, a - kCardEdgeFade};
        const auto cardAlpha =
            static_cast<std::uint8_t>(std::clamp(std::lround(255.0f * (1.0f - fade)), 0L, 255L));
        // Corners 0..3 of the outer and 4..7 of the inner rectangle: bottom left, bottom right,
        // top left, top right.
        float points[8][3];
        float uvs[8][2];
        VertexColour colours[8];
        for (int ring = 0; ring < 2; ++ring) {
            for (int corner = 0; corner < 4; ++corner) {
                float* p = points[ring * 4 + corner];
                p[0] = (corner % 2 == 0) ? -edgeX[ring] : edgeX[ring];
                p[1] = (corner < 2) ? -edgeY[ring] : edgeY[ring];
                p[2] = 0.0f;
                float* uv = uvs[ring * 4 + corner];
                if (cardUsesCorners) {
                    mapping.map(p[0], p[1], uv);
                } else {
                    uv[0] = p[0] + 0.5f;
                    uv[1] = 0.5f - p[1] / (2.0f * a);
                }
                colours[ring * 4 + corner] = {255, 255, 255,
                                              ring == 0 ? std::uint8_t{0} : cardAlpha};
            }
        }
        static constexpr int kCardCorners[kCardTriangles][3] = {
            {4, 5, 6}, {5, 7, 6},                        // inside
            {0, 1, 5}, {0, 5, 4}, {1, 3, 7}, {1, 7, 5},  // bottom and right rims
            {3, 2, 6}, {3, 6, 7}, {2, 0, 4}, {2, 4, 6}}; // top and left rims
        for (const auto& t : kCardCorners) {
            addModelTriangle(points[t[0]], points[t[1]], points[t[2]], uvs[t[0]], uvs[t[1]],
                             uvs[t[2]], colours[t[0]], colours[t[1]], colours[t[2]]);
        }
    }

    if (drawMesh) {
        const auto meshAlpha = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
        const MeshStyle style{zScale,
                              {255, 255, 255, meshAlpha},
                              {255, 0, 0, meshAlpha},
                              highlightOn ? highlightGroup : -1,
                              highlightTriangle,
                              halves == MeshHalves::both};
        // Each stored vertex once per half, and the highlighted triangle's own red corners.
        const int meshTriangles = batchTriangles() - kCardTriangles;
        if (detail == MeshDetail::coarse) {
            addCoarseMesh(coarse, mapping, style);
        } else if (quadBatch().hasRoom(2 * model->vertexCount + 6, meshTriangles)) {
            addSharedMesh(*model, mapping, style);
        } else {
            addMeshTriangles(*model, mapping, style);
        }
    }

    if (!keepFog) {
        flushBatch(true, true);
        glDisable(GL_FOG);
    }
}

FogRange ModelView::fogRange() const {
    const bool relief = kind == ModelViewKind::relief;
    switch (model->cameraMode) {
    case ModelCameraMode::turntable:
        return relief ? kReliefTurntableFog : FogRange{5.0f, 5.0f};
    case ModelCameraMode::orbit:
    case ModelCameraMode::trackOrbit:
        return {model->distance, model->distance + 1.0f};
    case ModelCameraMode::transition:
        return {transition.fogStart.current, transition.fogEnd.current};
    case ModelCameraMode::fixed:
    case ModelCameraMode::centred:
        return {4.0f, 5.0f};
    default:
        return relief ? FogRange{0.0f, 0.0f} : FogRange{1.0f, 0.0f};
    }
}

void ModelView::setupFog() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const FogRange range = fogRange();
    // A range of no width (the turntable's 5 to 5) means no fog nearer than its end; drivers
    // differ on a zero width, so GL gets a hair-wide one.
    constexpr float kSharpFogWidth = 1e-3f;
    const float start = range.start == range.end ? range.end - kSharpFogWidth : range.start;
    glFogfv(GL_FOG_COLOR, white);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, range.end);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (kind == ModelViewKind::relief) {
        glEnable(GL_FOG);
    }
}

void ModelView::setProjection(int left, int top, int right, int bottom) {
    setViewport(left, top, right, bottom);
    viewportRect[0] = static_cast<float>(left);
    viewportRect[1] = static_cast<float>(bottom);
    viewportRect[2] = static_cast<float>(right - left);
    viewportRect[3] = static_cast<float>(top - bottom);
    const float fov =
        model->cameraMode == ModelCameraMode::transition ? transition.fov.current : kFieldOfView;
    const float aspect = (right > left && bottom > top)
                             ? static_cast<float>(right - left) / static_cast<float>(bottom - top)
                             : 1.0f;
    projection = perspective(fov, aspect, kNear, kFar);
}

void ModelView::setCamera() {
    Vec3 eye;
    Vec3 target;
    switch (model->cameraMode) {
    case ModelCameraMode::turntable:
        eye = model->turntableEye;
        target = model->turntableCentre;
        break;
    case ModelCameraMode::orbit:
    case ModelCameraMode::trackOrbit:
        eye = model->eye;
        target = model->target;
        break;
    case ModelCameraMode::transition:
        eye = transition.eye;
        target = transition.target.current;
        break;
    case ModelCameraMode::fixed:
        eye = kFixedEye;
        break;
    case ModelCameraMode::centred:
        target = model->computeCentre(false, {});
        eye = kind == ModelViewKind::relief ? target - Vec3{0.0f, 0.0f, kReliefCentredEyeDistance}
                                            : target + Vec3{0.0f, 0.0f, kCentredEyeDistance};
        break;
    default:
        // A mode without a camera leaves the view unturned.
        setIdentity(modelView);
        return;
    }
    setIdentity(modelView);
    lookAt(modelView, eye, target, kUp);
}

void ModelView::updateOrbit(float seconds, bool enabled, bool left, bool right, bool up,
                            bool down) {
    G3DModelProject& m = *model;
    if (m.cameraMode == ModelCameraMode::orbit || m.cameraMode == ModelCameraMode::trackOrbit) {
        if (enabled) {
            m.yawVelocity = steerRate(m.yawVelocity, left, right, m.yawAcceleration, m.yawDamping,
                                      m.yawMaxRate, seconds);
            m.pitchVelocity = steerRate(m.pitchVelocity, up, down, m.pitchAcceleration,
                                        m.pitchDamping, m.pitchMaxRate, seconds);
        }
        m.pitch = std::clamp(m.pitch + m.pitchVelocity * seconds, -kMaxOrbitPitch, kMaxOrbitPitch);
        m.yaw += m.yawVelocity * seconds;
        m.eye = m.target + orbitOffset(m.yaw, m.pitch, m.distance);
    } else if (m.cameraMode == ModelCameraMode::turntable) {
        m.turntableAngle = wrapAngle(m.turntableAngle + m.turntableSpeed * seconds);
        m.turntableEye = m.turntableCentre +
                         orbitOffset(m.turntableAngle, m.turntableElevation, m.turntableRadius);
    }
}

void ModelView::renderInto(int left, int top, int right, int bottom, float zScale, float fade,
                           bool drawMesh, bool drawCard, bool cardUsesCorners) {
    const RenderStateGuard guard;
    setupFog();
    setProjection(left, top, right, bottom);
    glEnable(GL_DEPTH_TEST);
    clearRectangleToWhite(left, top, right, bottom);
    setModelViewMatrix(modelView);
    setProjectionMatrix(projection);
    drawModel(zScale, 255, false, 0, 0, fade, true, true, drawMesh, drawCard, cardUsesCorners);
    flushBatch(true, true);
    glDisable(GL_DEPTH_TEST);
}

void ModelView::drawPreview(int left, int top, int right, int bottom) {
    model->turntableCentre = model->computeCentre(false, {});
    setCamera();
    const float fade = model->firstGroupTriangles() > 0 ? 1.0f : 0.0f;
    renderInto(left, top, right, bottom, 1.0f, fade, true, true, true);
}

void ModelView::startTransition(const ViewportRect& fromRect, const ViewportRect& toRect,
                                float duration, ModelCameraMode fromMode, ModelCameraMode toMode) {
    const G3DModelProject& m = *model;
    const ModelCameraMode current = m.cameraMode;
    const bool empty = m.firstGroupTriangles() == 0;
    const bool relief = kind == ModelViewKind::relief;
    // The camera of one end; none for a mode that has no camera of its own.
    const auto endFor = [&](ModelCameraMode mode, bool isTo) -> std::optional<TransitionEnd> {
        TransitionEnd end;
        switch (mode) {
        case ModelCameraMode::turntable:
            if (current == ModelCameraMode::trackOrbit) {
                end.fog = {m.distance, m.distance + 1.0f};
            } else if (current == ModelCameraMode::centred) {
                end.fog = {4.0f, 5.0f};
            } else {
                // A relief's turntable is fogged nearer, as it is drawn.
                end.fog = relief ? kReliefTurntableFog : FogRange{5.0f, 5.0f};
            }
            end.yaw = wrapAngle(m.turntableAngle);
            end.pitch = m.turntableElevation;
            end.target = m.turntableCentre;
            end.distance = m.turntableRadius;
            end.zScale = (isTo && empty) ? 0.0f : 1.0f;
            end.fade = empty ? 0.0f : 1.0f;
            break;
        case ModelCameraMode::orbit:
        case ModelCameraMode::trackOrbit:
            // A relief leaves only the editor's orbit with its camera; from the other, the
            // flight starts where the last one left its values.
            if (relief && !isTo && mode == ModelCameraMode::trackOrbit) {
                return std::nullopt;
            }
            end.fog = current == ModelCameraMode::centred ? FogRange{4.0f, 5.0f}
                                                          : FogRange{m.distance, m.distance + 1.0f};
            end.yaw = empty ? 0.0f : wrapAngle(m.yaw);
            end.pitch = empty ? 0.0f : m.pitch;
            end.target = m.savedTarget;
            end.distance = m.distance;
            end.zScale = (isTo && empty) ? 0.0f : 1.0f;
            end.fade = !empty ? 1.0f : mode == ModelCameraMode::trackOrbit ? 0.0f : kEmptyOrbitFade;
            if (isTo && empty) {
                end.fog.end = kEmptyOrbitFogEnd;
            }
            break;
        case ModelCameraMode::fixed:
            end.fog = {4.0f, 5.0f};
            end.distance = kFixedTransitionDistance;
            end.zScale = isTo ? 0.0f : 1.0f;
            end.fade = 0.0f;
            break;
        default:
            return std::nullopt;
        }
        return end;
    };

    ModelTransition& t = transition;
    t.fromRect = fromRect;
    t.toRect = toRect;
    t.currentRect = fromRect;
    t.timeline.start(duration);
    if (const std::optional<TransitionEnd> from = endFor(fromMode, false)) {
        setTransitionEnd(t, *from, false);
    }
    if (const std::optional<TransitionEnd> to = endFor(toMode, true)) {
        setTransitionEnd(t, *to, true);
    }
    model->cameraMode = ModelCameraMode::transition;
}

bool ModelView::stepTransition(float seconds) {
    ModelTransition& t = transition;
    const bool ended = t.timeline.advance(seconds);
    const float p = t.timeline.progress();
    for (TransitionValue<float>* value :
         {&t.fov, &t.fogStart, &t.fogEnd, &t.yaw, &t.pitch, &t.distance, &t.zScale, &t.fade}) {
        value->step(p);
    }
    t.target.step(p);
    const auto between = [p](int from, int to) {
        return static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * p);
    };
    t.currentRect = {between(t.fromRect.left, t.toRect.left), between(t.fromRect.top, t.toRect.top),
                     between(t.fromRect.right, t.toRect.right),
                     between(t.fromRect.bottom, t.toRect.bottom)};
    t.eye = t.target.current + orbitOffset(t.yaw.current, t.pitch.current, t.distance.current);
    setCamera();
    renderInto(t.currentRect.left, t.currentRect.top, t.currentRect.right, t.currentRect.bottom,
               t.zScale.current, t.fade.current, true, true, true);
    return ended;
}
