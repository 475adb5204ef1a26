// The kit's plane factory: every plane the draw back-end holds is made here.
#pragma once
#include <memory>

#include "CFastPlane.h"

class CFastPlaneFactory {
public:
    // An empty plane; Create or Load gives it pixels.
    std::unique_ptr<CFastPlane> CreatePlane() const { return std::make_unique<CFastPlane>(); }
};
