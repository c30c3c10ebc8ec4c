/*
 * Assembles the program's byte stream into protocol messages and answers them against a 1024-byte
 * memory image. Outside a session, feed only looks for the handshake. Once it is seen, the first
 * byte of each message sets how many bytes complete it, and an 'E' message ends the session.
 * answer acknowledges the handshake and acks, returns the identity, serves reads, stores writes
 * and replies "F" to the end message.
 */
#include "radio.h"

namespace radiosim {

namespace {
const QByteArray Handshake("PROGRAM");
constexpr char Ack = 0x06;
constexpr char IdentityRequest = 0x02;
} // namespace

Radio::Radio(const QByteArray &model)
{
    // The identity is "W", then the model cut or space-padded to four characters, then three zero
    // bytes. For example, "AB" gives "WAB  " followed by three NULs.
    m_identity = "W" + model.left(4).leftJustified(4, ' ') + QByteArray(3, '\0');
}

std::optional<QByteArray> Radio::feed(std::uint8_t byte)
{
    m_pending.append(char(byte));
    if (!m_inSession) {
        // Outside a session only the handshake counts; everything else is noise.
        if (m_pending.size() > Handshake.size())
            m_pending.remove(0, m_pending.size() - Handshake.size());
        // Only the last seven bytes are kept, so this sliding window still finds the handshake
        // after any amount of noise.
        if (m_pending != Handshake)
            return std::nullopt;
        m_inSession = true;
        m_pending.clear();
        return Handshake;
    }
    const auto complete = [this]() {
        QByteArray message = m_pending;
        m_pending.clear();
        return std::optional<QByteArray>(message);
    };
    switch (m_pending.at(0)) {
    case 'P': // a new handshake (the program retries)
        // A prefix of the handshake is kept while more bytes arrive; anything else is dropped.
        if (!Handshake.startsWith(m_pending))
            m_pending.clear();
        else if (m_pending == Handshake)
            return complete();
        return std::nullopt;
    case Ack:
    case IdentityRequest:
        return complete();
    case 'R':
        // A read request is 'R', address high byte, address low byte and length.
        return m_pending.size() == 4 ? complete() : std::nullopt;
    case 'W':
        // A write block is complete after four header bytes plus the count in byte 3. For example,
        // a length of 16 completes at 20 bytes.
        if (m_pending.size() >= 4 && m_pending.size() == 4 + std::uint8_t(m_pending.at(3)))
            return complete();
        return std::nullopt;
    case 'E':
        // The rest of a write session's end message follows; it is not a command.
        m_inSession = false;
        return complete();
    default:
        m_pending.clear();
        return std::nullopt;
    }
}

QByteArray Radio::answer(const QByteArray &message)
{
    if (message == Handshake || message == QByteArray(1, Ack))
        return QByteArray(1, Ack);
    if (message == QByteArray(1, IdentityRequest))
        return m_identity;
    const auto byte = [&](int i) { return int(std::uint8_t(message.at(i))); };
    if (message.at(0) == 'R') {
        const int address = byte(1) << 8 | byte(2);
        QByteArray reply = "W" + message.mid(1, 3);
        for (int i = 0; i < byte(3); ++i)
            reply.append(char(address + i < MemorySize ? memory[address + i] : 0xFF));
        return reply;
    }
    if (message.at(0) == 'W') {
        const int address = byte(1) << 8 | byte(2);
        for (int i = 0; i < byte(3) && address + i < MemorySize; ++i)
            memory[address + i] = std::uint8_t(message.at(4 + i));
        // A cell that does not keep what it was given: the block is still acknowledged.
        if (corruptAddress >= address && corruptAddress < address + byte(3) && corruptAddress < MemorySize)
            memory[corruptAddress] = std::uint8_t(~memory[corruptAddress]);
        written = true;
        return QByteArray(1, Ack);
    }
    if (message.at(0) == 'E')
        return QByteArray("F");
    return {};
}

} // namespace radiosim
