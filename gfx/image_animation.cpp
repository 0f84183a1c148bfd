/*
 * The destructor is defined here, where ByteReader is a complete type.
 */
#include "gfx/image_animation.h"

#include "gfx/byte_reader.h"

namespace dh {
AnimationStream::~AnimationStream() = default;
}
