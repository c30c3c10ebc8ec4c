// Times the transfer procedures and the codecs. A read session decodes once and
// a write session validates and encodes once, so these only need to stay far
// below what a user notices; the codec figures show the cost per channel cell.

#include "image/codecs.h"
#include "image/transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace korvel;

namespace {

/** An image with every channel used and every setting at a listed value. */
ReadImage fullImage()
{
    WriteImage written;
    EditorState editors;
    for (int row = 1; row <= 16; ++row) {
        editors.channels.setCell(1, row, QStringLiteral("4%1.12500").arg(row + 10));
        editors.channels.setCell(2, row, QStringLiteral("4%1.12500").arg(row + 10));
        editors.channels.setCell(3, row, row % 2 ? QStringLiteral("D023N") : QStringLiteral("67.0"));
        editors.channels.setCell(4, row, QStringLiteral("D754I"));
        for (int col = 5; col <= 9; ++col)
            editors.channels.setCell(col, row, QStringLiteral("x"));
    }
    encodeImage(editors, ReadImage(), 1, written, Language::Chinese);
    ReadImage image;
    for (int address = 0; address < ReadImage::Size; ++address)
        image.setByte(address, written.byteAt(address));
    return image;
}

template <typename Work>
double microsecondsPerRun(int runs, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return double(timer.nsecsElapsed()) / runs / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const ReadImage image = fullImage();
    EditorState editors;
    WriteImage written;
    constexpr int runs = 2000;

    out << "decodeImage:      "
        << microsecondsPerRun(runs, [&] { decodeImage(image, editors, Language::English); }) << " us\n";
    out << "encodeImage:      " << microsecondsPerRun(runs, [&] {
        encodeImage(editors, image, 1, written, Language::English);
    }) << " us\n";
    out << "validateForWrite: "
        << microsecondsPerRun(runs, [&] { validateForWrite(editors, Language::English); }) << " us\n";
    out << "frequency text->code->text: " << microsecondsPerRun(runs * 100, [] {
        frequencyText(frequencyCode(QStringLiteral("438.51250")).value);
    }) << " us\n";
    out << "tone text->code->text:      " << microsecondsPerRun(runs * 100, [] {
        toneText(toneCode(QStringLiteral("D754I")).value, Language::English);
    }) << " us\n";
    return 0;
}
