#include "app/ui/jpegimage.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace korvel::ui {

namespace {

// libjpeg reports fatal errors through error_exit, which by default ends the
// process; this one jumps back to the decoder with the message kept.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void onJpegError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

extern "C" void onJpegMessage(j_common_ptr)
{
    // Warnings (such as premature end of data) are not printed.
}

// The functions that may jump hold no objects with destructors, so the jump
// skips nothing that needs cleaning up.
bool startDecompress(jpeg_decompress_struct *info, ErrorManager *errors, const unsigned char *data,
                     unsigned long size)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_mem_src(info, data, size);
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(info);
    return true;
}

bool readScanlines(jpeg_decompress_struct *info, ErrorManager *errors, unsigned char *bits, qsizetype stride)
{
    if (setjmp(errors->jump))
        return false;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = bits + stride * info->output_scanline;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

JpegResult decodeJpeg(const QByteArray &data)
{
    if (data.isEmpty())
        return {QImage(), QStringLiteral("no picture data")};

    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onJpegError;
    errors.pub.output_message = onJpegMessage;
    jpeg_create_decompress(&info);

    JpegResult result;
    if (startDecompress(&info, &errors, reinterpret_cast<const unsigned char *>(data.constData()),
                        static_cast<unsigned long>(data.size()))) {
        QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGBX8888);
        if (image.isNull())
            result.error = QStringLiteral("picture too large");
        else if (readScanlines(&info, &errors, image.bits(), image.bytesPerLine()))
            result.image = image;
        else
            result.error = QString::fromLocal8Bit(errors.message);
    } else {
        result.error = QString::fromLocal8Bit(errors.message);
    }
    jpeg_destroy_decompress(&info);
    return result;
}

} // namespace korvel::ui
