#include "link/commline.h"

#include <sys/ioctl.h>

namespace korvel {

speed_t baudConstant(qint32 rate)
{
    struct Pair
    {
        qint32 rate;
        speed_t code;
    };
    static constexpr Pair table[] = {
        {50, B50},           {75, B75},         {110, B110},         {134, B134},         {150, B150},
        {200, B200},         {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
        {2400, B2400},       {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
        {57600, B57600},     {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
        {2000000, B2000000},
    };
    for (const Pair &p : table) {
        if (p.rate == rate)
            return p.code;
    }
    return B0;
}

void applyToTermios(const CommLineSettings &s, termios &t)
{
    // Binary mode: no line editing, no character translation, no signals.
    cfmakeraw(&t);
    const speed_t speed = baudConstant(s.BaudRate);
    if (speed != B0)
        cfsetspeed(&t, speed);

    // The receiver is always on; modem status lines never hang the port up
    // (the program drives DTR/RTS itself and needs no carrier to talk).
    t.c_cflag |= CREAD | CLOCAL;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[static_cast<int>(s.ByteSize)];
    switch (s.Parity) {
    case TParity::None:
        break;
    case TParity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case TParity::Even:
        t.c_cflag |= PARENB;
        break;
    case TParity::Mark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case TParity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    // termios has no separate one-and-a-half: the UART sends 1.5 stop bits
    // for CSTOPB with 5 data bits and 2 otherwise.
    if (s.StopBits != TStopBits::_1)
        t.c_cflag |= CSTOPB;
    // One flag covers both directions of RTS/CTS handshake here.
    if (s.Outx_CtsFlow || s.RtsControl == TRtsControl::RtsHandshake)
        t.c_cflag |= CRTSCTS;

    t.c_iflag &= ~(INPCK | IGNPAR | PARMRK | IXON | IXOFF | IXANY);
    // A received byte with a parity error reads as a zero byte, which is the
    // default replacement character.
    if (s.ParityCheck)
        t.c_iflag |= INPCK;
    if (s.Outx_XonXoffFlow)
        t.c_iflag |= IXON;
    if (s.Inx_XonXoffFlow)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(s.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.XoffChar);

    // Reads never block in the driver; the receive thread times its chunks
    // itself, because VTIME counts in 100 ms steps.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    // DSR flow control, DSR sensitivity, continue-on-XOFF and the XON/XOFF
    // limits have no termios counterpart; the driver keeps its own values.
}

void applyModemLines(int fd, const CommLineSettings &s)
{
    int on = 0;
    int off = 0;
    if (s.DtrControl == TDtrControl::DtrDisable)
        off |= TIOCM_DTR;
    else
        on |= TIOCM_DTR; // enabled, or raised for the handshake to work with
    switch (s.RtsControl) {
    case TRtsControl::RtsEnable:
    case TRtsControl::RtsHandshake:
        on |= TIOCM_RTS;
        break;
    case TRtsControl::RtsDisable:
    case TRtsControl::RtsTransmissionAvailable: // raised by the transmit thread while it writes
        off |= TIOCM_RTS;
        break;
    }
    // Failures (ENOTTY on a pseudo-terminal) are ignored on purpose.
    if (on != 0)
        (void)ioctl(fd, TIOCMBIS, &on);
    if (off != 0)
        (void)ioctl(fd, TIOCMBIC, &off);
}

} // namespace korvel
