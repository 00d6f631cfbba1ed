#pragma once
// LEAST FORM of the sketch-constraint geometry object an entity may own, until sketch mode is
// built.

class DCMGEIClass {
public:
    virtual ~DCMGEIClass() = default;
};
