#pragma once
// Handing the finished image to DevIL. DevIL keeps a copy of its own, so the
// pixels are written straight into that copy, with no buffer in between, and
// in the narrowest layout that keeps them: three channels when every pixel is
// opaque, four otherwise. The DDS file comes out the same either way; three
// channels make the mipmaps and the save touch a quarter less memory.
// Worker thread only, like every DevIL call.
#include <FreeImage.h>

namespace vantor {

enum class HandOverLayout { Bgr, Bgra };

// Bgr for a 24-bit bitmap (opaque by its type) and for a 32-bit bitmap whose
// every alpha is 255 (one pass over it); Bgra for anything else.
HandOverLayout LayoutFor(FIBITMAP* image);

// Gives the bound DevIL image the image's size and pixels, rows bottom to
// top as FreeImage keeps them, in the layout LayoutFor chooses. False when
// there is no image or DevIL cannot hold it; the bound image is then left
// without pixels.
[[nodiscard]] bool HandOverToDevil(FIBITMAP* image);

// Turns every level of the bound image (the image and its mipmaps) that
// DevIL keeps bottom-up over in place, and marks it top-down. DevIL's DDS
// writer wants rows top-down and otherwise flips a new full-size copy of
// each level while saving; the rows it compresses are the same either way.
// Call after the mipmaps are built: they are made from the rows as handed
// over. Leaves the image bound, at its first level.
void TurnLevelsTopDown();

// For tests: hand every image over as four-channel BGRA, the layout used
// before opaque images went over in three, so both can be compared. Off by
// default and after ResetHandOverForTests.
void UseBgraHandOverOnly(bool on);
void ResetHandOverForTests();

}  // namespace vantor
