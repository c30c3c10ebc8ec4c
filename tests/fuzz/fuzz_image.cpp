// Memory images from a radio through decode and encode: any 1024 bytes must
// decode into the editors, go through the write check and encode without
// touching memory out of bounds, and the check before a write must find
// exactly what the encode finds. (A garbage image need not survive decode and
// encode unchanged: a value without a text leaves its cell as it was.)

#include "image/transfer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the language and the model code, the rest is the image (zero-padded).
    const Language language = data[0] & 1 ? Language::English : Language::Chinese;
    const int modelCode = (data[0] >> 1) % 3;
    const ReadImage image = ReadImage::fromByteArray(
        QByteArrayView(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));

    EditorState editors;
    editors.channels.writeChannelNumbers();
    decodeImage(image, editors, language);
    const QList<TransferFailure> failures = validateForWrite(editors, language);
    WriteImage written = WriteImage::sentFrom(image);
    const QList<TransferFailure> encodeFailures = encodeImage(editors, image, modelCode, written, language);
    if (failures != encodeFailures)
        std::abort(); // the check before a write must report what the encode finds
    for (const TransferFailure &failure : failures)
        (void)describeFailure(failure, language);
    return 0;
}
