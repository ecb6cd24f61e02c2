/*
 * Builds, checks and takes apart the instrument's framed messages. BuildFrame wraps a command in
 * STX, "0001", ETX, two checksum digits and a terminator, and FrameChecksum and FrameChecksumOk
 * redo the same sum on a received frame, leaving out its last three bytes. CutPiece splits
 * arriving bytes into frames, bare CRs and noise. FrameEcho and RepeatsEcho match answers to
 * requests by the text that starts at offset 5, and AckBlock and NakBlock answer with that echo.
 * Value fields go to and from four hex digits through HexText and HexDigit.
 */
#include "interface/frame.h"

#include <cmath>

namespace {

const char kHex[] = "0123456789ABCDEF";

int ChecksumOf(const char* data, qsizetype n)
{
    // The sum is unsigned, so a wrap changes nothing: 2^32 is a multiple of 256. Only the sum mod
    // 256 counts.
    unsigned sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += static_cast<unsigned char>(data[i]);
    // The byte sum is negated mod 256. A sum of 0x1C3 gives 256 - 0xC3 = 0x3D. A sum that is a
    // multiple of 256 gives (256 - 0) % 256 = 0.
    return static_cast<int>((256u - (sum % 256u)) % 256u);
}

} // namespace

QByteArray BuildFrame(const QByteArray& command, char terminator)
{
    QByteArray frame;
    // The extra 9 bytes are STX, "0001", ETX, two checksum digits and the terminator.
    frame.reserve(command.size() + 9);
    frame.append(Wire::STX);
    frame.append("0001");
    frame.append(command);
    frame.append(Wire::ETX);
    // The checksum covers STX through ETX, which is what has been appended so far. That matches
    // FrameChecksum, which leaves out the two digits and the terminator.
    frame.append(HexText(static_cast<quint32>(ChecksumOf(frame.constData(), frame.size())), 2));
    frame.append(terminator);
    return frame;
}

QByteArray FromStx(const QByteArray& frame)
{
    const qsizetype stx = frame.indexOf(Wire::STX);
    // An STX at index 0, or no STX at all (-1), leaves the frame unchanged.
    return stx > 0 ? frame.mid(stx) : frame;
}

int FrameChecksum(const QByteArray& frame)
{
    if (frame.size() < 3)
        return 0;
    return ChecksumOf(frame.constData(), frame.size() - 3);
}

bool FrameChecksumOk(const QByteArray& frame)
{
    if (frame.size() < 3)
        return false;
    const int hi = HexDigit(frame.at(frame.size() - 3));
    const int lo = HexDigit(frame.at(frame.size() - 2));
    if (hi < 0 || lo < 0)
        return false;
    return hi * 16 + lo == FrameChecksum(frame);
}

QByteArray FrameEcho(const QByteArray& lastFrame, bool longWhenHistory)
{
    const bool history = longWhenHistory && lastFrame.contains("IH");
    // Offset 5 skips STX and "0001". "\x02" "0001DN,R,..." gives "DN,R,".
    return lastFrame.mid(5, history ? 7 : 5);
}

bool RepeatsEcho(const QByteArray& frame, const QByteArray& echo)
{
    if (frame.mid(5, echo.size()) == echo)
        return true;
    // Offset 10 is the byte just after the five characters of code and mode.
    const char after = frame.size() > 10 ? frame.at(10) : '\0';
    return frame.mid(5, 5) == echo.left(5) && (after == Wire::ACK || after == Wire::NAK);
}

QByteArray AckBlock(const QByteArray& lastFrame)
{
    return BuildFrame(FrameEcho(lastFrame, true) + Wire::ACK, Wire::ETB);
}

QByteArray NakBlock(const QByteArray& lastFrame, bool longWhenHistory, char terminator)
{
    return BuildFrame(FrameEcho(lastFrame, longWhenHistory) + Wire::NAK, terminator);
}

std::optional<QByteArray> ValueToHexField(float value, int decimals)
{
    if (std::isnan(value))
        return std::nullopt;
    if (value <= -101.0f)
        return QByteArray("0000");
    // std::nearbyint under the default rounding mode rounds half to even. -1.5 with 0 decimals
    // gives -2, and HexText then keeps the low four digits of the two's complement: "FFFE".
    const double scaled = std::nearbyint(static_cast<double>(value) * std::pow(10.0, decimals));
    // The negated test also rejects an infinite scaled value.
    if (!(scaled >= -32768.0 && scaled <= 32767.0))
        return std::nullopt;
    return HexText(static_cast<quint32>(static_cast<int>(scaled)), 4);
}

float HexFieldToValue(const QByteArray& field, int decimals, bool* ok)
{
    if (ok)
        *ok = true;
    if (field == "****")
        return -101.0f;
    int word = 0;
    bool good = field.size() == 4;
    for (qsizetype i = 0; good && i < field.size(); ++i) {
        const int d = HexDigit(field.at(i));
        if (d < 0)
            good = false;
        else
            word = word * 16 + d;
    }
    if (!good) {
        if (ok)
            *ok = false;
        return 0.0f;
    }
    // The word is read back as 16-bit two's complement. "FFFE" is 65534, which becomes -2, and
    // with 1 decimal that is -0.2.
    const auto value = static_cast<qint16>(static_cast<quint16>(word));
    return static_cast<float>(value / std::pow(10.0, decimals));
}

QByteArray StripControlChars(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 128)
            out.append(c);
    }
    return out;
}

QString FormatControlChars(const QByteArray& frame)
{
    QString out;
    out.reserve(frame.size() + 24);
    for (char c : frame) {
        const auto u = static_cast<unsigned char>(c);
        // CR and LF stay raw. Bytes 127 and above also pass here, as Latin-1 characters.
        if (u >= 32 || c == Wire::CR || c == Wire::LF) {
            out.append(QChar(u));
            continue;
        }
        switch (c) {
        case Wire::STX: out.append(QLatin1String("[STX]")); break;
        case Wire::ETX: out.append(QLatin1String("[ETX]")); break;
        case Wire::EOT: out.append(QLatin1String("[EOT]")); break;
        case Wire::ENQ: out.append(QLatin1String("[ENQ]")); break;
        case Wire::ACK: out.append(QLatin1String("[ACK]")); break;
        case Wire::NAK: out.append(QLatin1String("[NAK]")); break;
        case Wire::ETB: out.append(QLatin1String("[ETB]")); break;
        case Wire::SUB: out.append(QLatin1String("[SUB]")); break;
        case Wire::ESC: out.append(QLatin1String("[ESC]")); break;
        default:
            out.append(QLatin1Char('[') + QString::fromLatin1(HexText(u, 2)) + QLatin1Char(']'));
        }
    }
    return out;
}

char HexChar(int nibble)
{
    return kHex[nibble & 0xF];
}

QByteArray HexText(quint32 value, int digits)
{
    QByteArray out(digits, '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = HexChar(static_cast<int>(value));
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<LinePiece> CutPiece(QByteArray& buffer)
{
    const auto cut = [&buffer](LinePiece::Kind kind, qsizetype n) {
        LinePiece piece{kind, buffer.left(n)};
        buffer.remove(0, n);
        return piece;
    };
    if (buffer.isEmpty())
        return std::nullopt;
    // Bytes before any STX leave either as a lone CR or as a run of noise that ends at the next
    // STX or CR.
    if (buffer.front() != Wire::STX) {
        if (buffer.front() == Wire::CR)
            return cut(LinePiece::Kind::Cr, 1);
        qsizetype end = 1;
        while (end < buffer.size() && buffer.at(end) != Wire::STX && buffer.at(end) != Wire::CR)
            ++end;
        return cut(LinePiece::Kind::Noise, end);
    }
    // An STX seen before ETX means the frame broke off, so everything before it is cut as noise.
    // When no ETX has arrived, etx ends up at the buffer size and the call waits.
    qsizetype etx = 1;
    for (; etx < buffer.size(); ++etx) {
        if (buffer.at(etx) == Wire::STX)
            return cut(LinePiece::Kind::Noise, etx);
        if (buffer.at(etx) == Wire::ETX)
            break;
    }
    // The two checksum characters and the terminator.
    for (qsizetype i = etx + 1; i < buffer.size() && i <= etx + 3; ++i) {
        if (buffer.at(i) == Wire::STX)
            return cut(LinePiece::Kind::Noise, i);
    }
    // The terminator sits at etx + 3. With ETX at 10, the buffer must hold 14 bytes, and 14 are
    // cut.
    if (etx + 3 >= buffer.size())
        return std::nullopt;
    const char terminator = buffer.at(etx + 3);
    if (terminator == Wire::ETB || terminator == Wire::EOT)
        return cut(LinePiece::Kind::Frame, etx + 4);
    return cut(LinePiece::Kind::Noise, etx + 4);
}

std::optional<qint64> BlockHeaderNumber(const QByteArray& block)
{
    // Digits start after STX, "0001" and the five-character echo. At most 12 digits are read, and
    // they must be followed by ',', CR or ETX: "...,123," gives 123. A 13th digit, no digit at
    // all, or digits that reach the end all give nothing.
    constexpr qsizetype kHeader = 10;
    constexpr int kMaxDigits = 12;
    qint64 value = 0;
    qsizetype i = kHeader;
    for (; i < block.size() && i - kHeader < kMaxDigits; ++i) {
        const char c = block.at(i);
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    if (i == kHeader || i >= block.size())
        return std::nullopt;
    const char end = block.at(i);
    if (end != ',' && end != Wire::CR && end != Wire::ETX)
        return std::nullopt;
    return value;
}
