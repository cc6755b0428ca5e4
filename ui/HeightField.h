#pragma once
// What ground drawing needs of a landscape: its height at a point of the unit square and
// whether it repeats (a repeating landscape has period 1 in x and z).

class HeightField {
public:
    virtual ~HeightField() = default;
    virtual float heightAt(float x, float z) const = 0;
    virtual bool repeats() const = 0;
};
