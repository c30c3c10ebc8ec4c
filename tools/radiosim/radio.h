#pragma once
// The radio side of the clone protocol, without any timing: bytes from the
// program go in one at a time, whole messages come out, and each message gets
// the radio's answer. The simulator's main loop adds the line timing and the
// faults.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

namespace radiosim {

class Radio
{
public:
    static constexpr int MemorySize = 1024;

    /** model: the four characters the identity carries after its 'W'. */
    explicit Radio(const QByteArray &model);

    /** Takes one byte from the program; returns the message it completes, if any. */
    std::optional<QByteArray> feed(std::uint8_t byte);
    /** Drops a message that was begun but never finished. */
    void discardPartial() { m_pending.clear(); }
    /** True while part of a message has arrived. */
    bool hasPartial() const { return !m_pending.isEmpty(); }

    /** The radio's answer to a complete message (empty: none). Write blocks are stored. */
    QByteArray answer(const QByteArray &message);

    std::array<std::uint8_t, MemorySize> memory{};
    /** True once a write block changed the memory. */
    bool written = false;
    /** A fault: a write block that covers this address stores its byte inverted (-1: none). */
    int corruptAddress = -1;

private:
    QByteArray m_identity;
    QByteArray m_pending;
    bool m_inSession = false;
};

} // namespace radiosim
