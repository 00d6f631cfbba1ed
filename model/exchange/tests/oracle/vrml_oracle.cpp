// Test oracle: reads a VRML file with Coin and prints what it found, one "name value" a line:
// the face sets of either version, the directional lights and the bounding box of the scene.
// Exit status 1 when Coin cannot read the file.

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLDirectionalLight.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>

namespace {

int Count(SoNode* root, SoType type) {
    SoSearchAction search;
    search.setType(type);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    return search.getPaths().getLength();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    SoDB::init();
    SoInput in;
    if (!in.openFile(argv[1])) return 1;
    SoSeparator* root = SoDB::readAll(&in);
    if (!root) return 1;
    root->ref();
    std::printf("vrml2faces %d\n", Count(root, SoVRMLIndexedFaceSet::getClassTypeId()));
    std::printf("vrml1faces %d\n", Count(root, SoIndexedFaceSet::getClassTypeId()));
    std::printf("directionallights %d\n",
                Count(root, SoDirectionalLight::getClassTypeId()) +
                    Count(root, SoVRMLDirectionalLight::getClassTypeId()));
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(root);
    float x0, y0, z0, x1, y1, z1;
    box.getBoundingBox().getBounds(x0, y0, z0, x1, y1, z1);
    std::printf("size %.4f %.4f %.4f\n", double(x1 - x0), double(y1 - y0), double(z1 - z0));
    root->unref();
    return 0;
}
