#pragma once
// JPEG decoding through libjpeg, for the password prompt's banner.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace korvel::ui {

/** A decoded picture, or the reason it could not be decoded. */
struct JpegResult
{
    QImage image;
    QString error;

    bool ok() const { return !image.isNull(); }
};

/** Decodes a JPEG held in memory; corrupt input gives an error, never an abort. */
JpegResult decodeJpeg(const QByteArray &data);

} // namespace korvel::ui
