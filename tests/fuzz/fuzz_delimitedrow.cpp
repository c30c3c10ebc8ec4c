// Channel table rows as data files hold them: any line reads into cells, and
// cells written as a row read back as the same cells, except that an empty
// cell comes back as one blank (the empty field of the format).

#include "files/delimitedrow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList cells = readDelimitedRow(line, 10);
    if (cells.size() != 10)
        std::abort();
    QStringList expected = cells;
    for (QString &cell : expected)
        if (cell.isEmpty())
            cell = QStringLiteral(" ");
    if (readDelimitedRow(writeDelimitedRow(cells), 10) != expected)
        std::abort(); // a row the program writes does not read back
    return 0;
}
