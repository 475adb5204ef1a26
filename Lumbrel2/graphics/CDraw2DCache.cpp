/*
 * Maps names to drawables, each made with its own file reader and picture reader. The cache owns
 * every drawable it stores and releases it on Erase, on Clear and when the cache is destroyed.
 */
#include "graphics/CDraw2DCache.h"

#include "files/CFilePackReader.h"
#include "files/CFileReader.h"
#include "graphics/CDraw2D.h"
#include "graphics/CDraw2DReader.h"

namespace nsDX9T::nsGraphics {

CDraw2DCache::CDraw2DCache(DX9TGraphic* Graphic, D3DCOLOR ColorKey,
                           nsFramework::nsFilePack::FilePackDirectory* PackDirectory, const std::string& PackName)
    : m_Graphic(Graphic), m_ColorKey(ColorKey), m_PackDirectory(PackDirectory), m_PackName(PackName) {}

CDraw2DCache::~CDraw2DCache() { Clear(); }

nsIDraw2D::CDraw2D* CDraw2DCache::MakeDrawable(const std::string& FileName, bool& Read) const {
    nsFile::nsFileReader::IFileReader* FileReader = nullptr;
    if (m_PackName.empty()) FileReader = new nsFile::nsFileReader::CFileReader();
    else FileReader = new nsFramework::nsFilePack::CFilePackReader(m_PackDirectory, m_PackName);
    auto* Reader = new nsIDraw2DReader::CDraw2DReader(m_Graphic, FileReader, FileName, m_ColorKey);
    auto* Drawable = new nsIDraw2D::CDraw2D(m_Graphic, Reader);
    // The drawable keeps the reader only if it was read. A refused reader stays with this method
    // and is released here, which leaves a drawable that draws nothing.
    Read = Drawable->GetReader() == Reader;
    if (!Read) Reader->Release();
    return Drawable;
}

void CDraw2DCache::Load(const std::string& FileName, const std::string& Name) {
    // A held name is not loaded again, even when FileName differs.
    if (m_Map.count(Name)) return;
    bool Read = false;
    // Read is ignored here, so a file that failed still takes the name, and later Load calls for
    // it do nothing.
    m_Map[Name] = MakeDrawable(FileName, Read);
}

bool CDraw2DCache::LoadReadable(const std::string& FileName, const std::string& Name) {
    if (m_Map.count(Name)) return true;
    bool Read = false;
    nsIDraw2D::CDraw2D* Drawable = MakeDrawable(FileName, Read);
    if (!Read) {
        Drawable->Release();
        return false;
    }
    m_Map[Name] = Drawable;
    return true;
}

nsIDraw2D::CDraw2D* CDraw2DCache::Get(const std::string& Name) {
    auto It = m_Map.find(Name);
    return It == m_Map.end() ? nullptr : It->second;
}

void CDraw2DCache::Erase(const std::string& Name) {
    auto It = m_Map.find(Name);
    if (It == m_Map.end()) return;
    It->second->Release();
    m_Map.erase(It);
}

void CDraw2DCache::Clear() {
    for (auto& [Name, Drawable] : m_Map) Drawable->Release();
    m_Map.clear();
}

}  // namespace nsDX9T::nsGraphics
