/*
 * Turns the density fields of a JFIF header into dots per inch, reading only the first 18 bytes of
 * the file.
 */
#include "core/image/Jfif.h"

#include "core/Rounding.h"
#include "core/image/FileMessages.h"

#include <QFile>
#include <QtEndian>

namespace arealyx {

JfifDensity JfifDensityFromHeader(int units, int densityX, int densityY)
{
    // Tested before the units, so 0 x 0 is never found; a single zero axis, as in 0 x 72, still
    // passes.
    if (densityX == 0 && densityY == 0) return {};
    if (units == 2)
        return {true, PlausibleDpi(densityX * 254.0 / 100.0).value_or(0),
                PlausibleDpi(densityY * 254.0 / 100.0).value_or(0)};
    if (units != 1 && densityX == 1 && densityY == 1) return {};
    return {true, densityX, densityY};
}

JfifDensity ReadJfifDensity(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    const QByteArray head = file.read(18);
    if (head.size() < 18 || head.mid(6, 4) != "JFIF") return {};
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    // Densities are stored high byte first: 01 2C reads as 300.
    return JfifDensityFromHeader(bytes[13], qFromBigEndian<quint16>(bytes + 14),
                                 qFromBigEndian<quint16>(bytes + 16));
}

} // namespace arealyx
