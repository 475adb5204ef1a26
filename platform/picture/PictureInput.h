// The bytes of a picture file in memory, as the decoders' read callbacks
// take them from the front. A read that asks for more than is left fails and
// takes nothing: a decoder learns of the end at once, however long a length
// field it trusted, and never reads on past it. Every read fails as well
// once the player is being stopped (PictureStop.h).
#pragma once
#include <cstddef>
#include <cstdint>

class PictureInput {
public:
    PictureInput(const uint8_t* Data, size_t Size) : m_Data(Data), m_Size(Data ? Size : 0) {}

    // Copies the next Count bytes to To; false, copying nothing, when fewer
    // than Count are left or the player is being stopped.
    bool Read(void* To, size_t Count);
    // The bytes read so far.
    size_t Position() const { return m_Position; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};
