// Drawables under names, each made on demand from its file with the file
// reader that the pack settings call for.
#pragma once
#include <map>
#include <string>
#include "d3d9/Direct3D9.h"

namespace nsDX9T::nsFramework::nsFilePack {
struct FilePackDirectory;
}

namespace nsDX9T::nsGraphics {
class DX9TGraphic;
namespace nsIDraw2D {
class CDraw2D;
}

class CDraw2DCache {
public:
    // ColorKey 0 keys nothing; an empty PackName reads loose files.
    CDraw2DCache(DX9TGraphic* Graphic, D3DCOLOR ColorKey, nsFramework::nsFilePack::FilePackDirectory* PackDirectory,
                 const std::string& PackName);
    ~CDraw2DCache();
    CDraw2DCache(const CDraw2DCache&) = delete;
    CDraw2DCache& operator=(const CDraw2DCache&) = delete;

    // A name already held keeps its picture. A file that cannot be read is
    // still stored, as a drawable that draws nothing.
    void Load(const std::string& FileName, const std::string& Name);
    // As Load, but a file that cannot be read leaves the cache as it was.
    // Whether the name is held afterwards.
    bool LoadReadable(const std::string& FileName, const std::string& Name);
    nsIDraw2D::CDraw2D* Get(const std::string& Name);
    void Erase(const std::string& Name);
    void Clear();

private:
    // A drawable of the file; Read tells whether it holds the picture.
    nsIDraw2D::CDraw2D* MakeDrawable(const std::string& FileName, bool& Read) const;

    DX9TGraphic* m_Graphic;
    D3DCOLOR m_ColorKey;
    nsFramework::nsFilePack::FilePackDirectory* m_PackDirectory;
    std::string m_PackName;
    std::map<std::string, nsIDraw2D::CDraw2D*> m_Map;
};

}  // namespace nsDX9T::nsGraphics
