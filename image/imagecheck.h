#pragma once
// What a program needs to know about a whole image without decoding it into
// the editors: the model it was read from, the first channels' frequencies
// (to recognise a backup by) and, after a write, which settings a read-back
// shows differently from what was sent.

#include "editors/editorstate.h"
#include "image/memoryimage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace korvel {

/** "3207" or "2207" when the image's model block is one of the two known ones, "unknown" otherwise. */
QString imageModel(const ReadImage &image);

/** The receive frequencies of the first `count` channels that hold one, as frequency texts. */
QStringList firstFrequencies(const ReadImage &image, int count);

/** One radio address whose byte after a write is not the one sent. */
struct ImageDifference
{
    int address = 0;
    std::uint8_t sent = 0;
    std::uint8_t found = 0;

    bool operator==(const ImageDifference &other) const = default;
};

/** Every address a write session sends (776 bytes) whose byte in readBack differs from the one sent. */
QList<ImageDifference> compareWritten(const WriteImage &sent, const ReadImage &readBack);

/** The name a user knows the setting at a radio address by ("Channel 3", "DTMF, ID Code"). */
QString settingName(int address, Language language);

/** The names of the settings the differences touch, each once, in address order. */
QStringList differingSettings(const QList<ImageDifference> &differences, Language language);

} // namespace korvel
