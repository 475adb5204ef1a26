/*
 * Count is compared with the bytes left, never added to the position, so no Count wraps.
 */
#include "PictureInput.h"

#include <cstring>

#include "PictureStop.h"

bool PictureInput::Read(void* To, size_t Count) {
    if (Count > m_Size - m_Position || IsPictureDecodingStopped()) return false;
    if (Count) std::memcpy(To, m_Data + m_Position, Count);
    m_Position += Count;
    return true;
}
