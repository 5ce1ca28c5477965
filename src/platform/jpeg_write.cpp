/*
 * Encodes an RGB picture into a memory buffer with libjpeg and passes the finished bytes to
 * WriteFileAtomically, so the path is written only after encoding has completed. A fatal libjpeg
 * error jumps back into WriteJpeg, which then destroys the compressor, frees the buffer and
 * returns false.
 */
#include "platform/jpeg_write.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/file_write.h"

namespace vantor {
namespace {

// libjpeg reports fatal errors through a callback that must not return:
// jump back to the encoder instead of letting the library exit the process.
struct ErrorJump {
    // This is the first member, so the err pointer that libjpeg holds can be cast back to the
    // whole ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void OnFatalError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

}  // namespace

bool WriteJpeg(const std::string& path, int width, int height, const uint8_t* rgb, int stride,
               int quality) {
    if (width <= 0 || height <= 0 || rgb == nullptr) return false;
    jpeg_compress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnFatalError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Control comes back here a second time, with a nonzero value, when OnFatalError jumps; the
    // compressor and any partial buffer are released before failing.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg grows the buffer as it needs to and sets size when compression finishes.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row n starts n * stride bytes in, so rows may be padded: a width of 1000 with a stride
        // of 3072 puts row 2 at byte 6144. The const_cast only satisfies libjpeg's non-const row
        // type.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) *
                                                      static_cast<size_t>(stride));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool written =
        WriteFileAtomically(path, std::string_view(reinterpret_cast<char*>(buffer), size));
    std::free(buffer);
    return written;
}

}  // namespace vantor
