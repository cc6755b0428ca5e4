/*
 * Drives cairo's PDF surface, which streams its output into the caller's string while a
 * PageComposer draws the guide page by page. Pages are numbered from 1, and the first that cannot
 * be composed ends the loop. On failure the string may already hold part of a file, so its content
 * counts just when true is returned.
 */
#include "GuidePdf.h"

#include "PageComposer.h"

#include <cairo-pdf.h>

namespace {

// The document's dates never change, so that its bytes depend only on what it shows.
constexpr const char* kFixedDate = "2024-01-01T00:00:00Z";

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool renderGuidePdf(const GuideDocument& document, const FontSet& fonts,
                    const IllustrationSet& illustrations, std::string& pdf, SourceError& error) {
    const std::string name = documentName(document);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &pdf, kPageWidthPt, kPageHeightPt);
    // PDF 1.4 keeps every page object readable as it is, without object streams.
    cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_4);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, name.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quillory");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, kFixedDate);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, kFixedDate);

    cairo_t* cairo = cairo_create(surface);
    PageComposer composer(cairo, fonts, illustrations, name);
    const int pageCount = static_cast<int>(document.pages.size());
    bool composed = true;
    for (int i = 0; i < pageCount && composed; ++i) {
        composed = composer.compose(document.pages[i], i + 1, pageCount, error);
        cairo_show_page(cairo);
    }
    cairo_destroy(cairo);
    // Finishing writes out the end of the file through appendBytes, so the string must still
    // exist. The status is read after this step to catch late errors, and before the surface is
    // released.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // When composing failed, the composer's error is kept; cairo's status decides the result
    // otherwise.
    if (composed && status != CAIRO_STATUS_SUCCESS) {
        error = {0, std::string("cairo could not make the PDF: ") + cairo_status_to_string(status)};
        return false;
    }
    return composed;
}
