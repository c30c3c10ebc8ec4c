// korvel-radiosim: plays the radio on a pseudo-terminal. It prints the
// device path of the terminal's slave side, which the program (or a test)
// uses as its serial port, and answers the clone protocol from a 1024-byte
// image file, pacing every byte at the line's real speed. Faults can be
// injected to try the program's error handling.

#include "radio.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <getopt.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Fault numbers count from 1 and 0 leaves a fault off, because answer, read and message counts all
// start at 1.
struct Options
{
    QByteArray model = "3207";
    QString imagePath;
    QByteArray linkPath;
    long baud = 9600;
    // With baud this gives the paced byte time; 11 bits at 9600 baud is 11e9 / 9600, truncated to
    // 1145833 ns per byte.
    int bitsPerByte = 11;
    bool pace = true;
    int turnaroundMs = 0;
    int splitAt = 0;
    int splitGapMs = 40;
    int delayMessage = 0;
    int delayMs = 0;
    int dropMessage = 0;
    int wrongMessage = 0;
    bool neverFinish = false;
    int hangupAfter = 0;
    int wrongAddressMessage = 0;
    int repeatMessage = 0;
    QByteArray tokenOnly; // every message answered with these bytes alone
    int splitIdentityAt = 0;
    // -1 leaves stores intact; parseOptions only accepts addresses from 0 up to MemorySize - 1.
    int corruptAddress = -1;
    bool verbose = false;
};

// Set only by the signal handler; the poll loop, sleepUntil and the final wait in main all check
// it, and sig_atomic_t keeps that write from a handler well defined.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

using Nanos = long long;

// A monotonic clock in nanoseconds, so a change of wall-clock time cannot disturb the pacing.
Nanos now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Nanos(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Sleeps to an absolute monotonic time and resumes after an interrupting signal unless a stop was
// asked for, so a signal cuts a long delay short.
void sleepUntil(Nanos when)
{
    timespec ts{time_t(when / 1000000000LL), long(when % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR && !g_stop) {
    }
}

void usage(FILE *to)
{
    std::fprintf(to,
                 "Usage: korvel-radiosim [options]\n"
                 "Plays the radio on a pseudo-terminal and prints the device to use as the serial port.\n\n"
                 "  --image FILE        the radio's 1024-byte memory (loaded if present, saved on exit;\n"
                 "                      a missing file starts as 1024 bytes of 0xFF)\n"
                 "  --model TEXT        the four characters of the identity (default 3207; 2207 or any)\n"
                 "  --link PATH         also make PATH a symbolic link to the device\n"
                 "  --baud N            line speed for the pacing (default 9600)\n"
                 "  --bits-per-byte N   bit times per byte (default 11: start, 8 data, 2 stop)\n"
                 "  --no-pace           send and take bytes at once instead of at the line's speed\n"
                 "  --turnaround MS     pause between a complete message and the answer (default 0)\n"
                 "faults (N counts the radio's answers, or the program's messages, from 1 over the run):\n"
                 "  --split N           send every read answer as its first N bytes, a pause, the rest\n"
                 "  --split-gap MS      the pause of --split (default 40)\n"
                 "  --delay N:MS        send answer N MS milliseconds late\n"
                 "  --drop N            never send answer N\n"
                 "  --wrong-first N     send answer N with a wrong first byte\n"
                 "  --never-finish      never answer 'E' with 'F'\n"
                 "  --hangup-after N    close the line (a pulled cable) after the program's N-th message\n"
                 "  --wrong-address N   answer read request N (counted apart, from 1) with the block\n"
                 "                      after the one asked for (its address and its bytes)\n"
                 "  --repeat N          send answer N twice\n"
                 "  --token-only WHAT   a device that answers every message with one token alone:\n"
                 "                      ack (0x06), identity (the 'W' identity) or finish ('F')\n"
                 "  --split-identity N  send the identity as its first N bytes, a pause (--split-gap),\n"
                 "                      the rest\n"
                 "  --corrupt-store ADDR  store the byte a write sends to ADDR (such as 0x16A) inverted\n"
                 "  --verbose           log every message on stderr\n"
                 "  --help              show this text\n"
                 "  --version           show the version\n");
}

// Accepts only a whole decimal number from 0 to 1000000 with nothing after it; "12ms", "-1" and an
// empty text all fail.
bool parseInt(const char *text, int &out)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1000000)
        return false;
    out = int(value);
    return true;
}

// Returns -1 to go on, or an exit status to stop with at once: 0 after --help or --version, 2 on
// an unknown option, a bad value or a stray argument.
int parseOptions(int argc, char **argv, Options &o)
{
    // The codes start at 1000 so they cannot clash with '?' or character codes, and their order is
    // that of longOptions, so c - Image indexes the table for error messages.
    enum {
        Image = 1000,
        Model,
        Link,
        Baud,
        Bits,
        NoPace,
        Turn,
        Split,
        Gap,
        Delay,
        Drop,
        Wrong,
        Never,
        Hang,
        WrongAddress,
        Repeat,
        TokenOnly,
        SplitIdentity,
        Corrupt,
        Verbose,
        Help,
        Version
    };
    static const option longOptions[] = {{"image", required_argument, nullptr, Image},
                                         {"model", required_argument, nullptr, Model},
                                         {"link", required_argument, nullptr, Link},
                                         {"baud", required_argument, nullptr, Baud},
                                         {"bits-per-byte", required_argument, nullptr, Bits},
                                         {"no-pace", no_argument, nullptr, NoPace},
                                         {"turnaround", required_argument, nullptr, Turn},
                                         {"split", required_argument, nullptr, Split},
                                         {"split-gap", required_argument, nullptr, Gap},
                                         {"delay", required_argument, nullptr, Delay},
                                         {"drop", required_argument, nullptr, Drop},
                                         {"wrong-first", required_argument, nullptr, Wrong},
                                         {"never-finish", no_argument, nullptr, Never},
                                         {"hangup-after", required_argument, nullptr, Hang},
                                         {"wrong-address", required_argument, nullptr, WrongAddress},
                                         {"repeat", required_argument, nullptr, Repeat},
                                         {"token-only", required_argument, nullptr, TokenOnly},
                                         {"split-identity", required_argument, nullptr, SplitIdentity},
                                         {"corrupt-store", required_argument, nullptr, Corrupt},
                                         {"verbose", no_argument, nullptr, Verbose},
                                         {"help", no_argument, nullptr, Help},
                                         {"version", no_argument, nullptr, Version},
                                         {nullptr, 0, nullptr, 0}};
    int c;
    int number = 0;
    // The empty short-option string allows long options only; getopt_long reports an unknown one
    // itself and returns '?'.
    while ((c = getopt_long(argc, argv, "", longOptions, nullptr)) != -1) {
        bool ok = true;
        switch (c) {
        case Image:
            o.imagePath = QString::fromLocal8Bit(optarg);
            break;
        case Model:
            o.model = optarg;
            break;
        case Link:
            o.linkPath = optarg;
            break;
        case Baud:
            // Baud and bits per byte must be above zero, since baud divides the byte time and bits
            // scale it.
            ok = parseInt(optarg, number) && number > 0;
            o.baud = number;
            break;
        case Bits:
            ok = parseInt(optarg, number) && number > 0;
            o.bitsPerByte = number;
            break;
        case NoPace:
            o.pace = false;
            break;
        case Turn:
            ok = parseInt(optarg, o.turnaroundMs);
            break;
        case Split:
            ok = parseInt(optarg, o.splitAt) && o.splitAt > 0;
            break;
        case Gap:
            ok = parseInt(optarg, o.splitGapMs);
            break;
        case Delay: {
            // The value must be exactly two numbers around one colon: "3:500" delays answer 3 by
            // 500 ms, while "3:500:1" or "3" fail.
            const QList<QByteArray> parts = QByteArray(optarg).split(':');
            ok = parts.size() == 2 && parseInt(parts[0].constData(), o.delayMessage) &&
                 parseInt(parts[1].constData(), o.delayMs);
            break;
        }
        case Drop:
            ok = parseInt(optarg, o.dropMessage);
            break;
        case Wrong:
            ok = parseInt(optarg, o.wrongMessage);
            break;
        case Never:
            o.neverFinish = true;
            break;
        case Hang:
            ok = parseInt(optarg, o.hangupAfter);
            break;
        case WrongAddress:
            ok = parseInt(optarg, o.wrongAddressMessage);
            break;
        case Repeat:
            ok = parseInt(optarg, o.repeatMessage);
            break;
        case TokenOnly: {
            const QByteArray what(optarg);
            // "identity" is only marked here, because --model may still follow later on the
            // command line.
            if (what == "ack")
                o.tokenOnly = QByteArray(1, '\x06');
            else if (what == "identity")
                o.tokenOnly = "identity"; // made from --model once all options are read
            else if (what == "finish")
                o.tokenOnly = "F";
            else
                ok = false;
            break;
        }
        case SplitIdentity:
            ok = parseInt(optarg, o.splitIdentityAt) && o.splitIdentityAt > 0;
            break;
        case Corrupt: {
            char *end = nullptr;
            // Base 0 accepts decimal, 0x hex and leading-zero octal, so 0x16A and 362 name the
            // same address.
            const long address = std::strtol(optarg, &end, 0);
            ok = end != optarg && *end == '\0' && address >= 0 && address < radiosim::Radio::MemorySize;
            o.corruptAddress = int(address);
            break;
        }
        case Verbose:
            o.verbose = true;
            break;
        case Help:
            usage(stdout);
            return 0;
        case Version:
            std::printf("korvel-radiosim %s\n", KORVEL_VERSION);
            return 0;
        default:
            ok = false;
        }
        // For '?' getopt_long has already printed its complaint, so only the usage follows.
        if (!ok) {
            if (c != '?')
                std::fprintf(stderr, "korvel-radiosim: bad value for --%s: %s\n", longOptions[c - Image].name,
                             optarg ? optarg : "");
            usage(stderr);
            return 2;
        }
    }
    // The identity token is what a Radio of the final model answers to the single byte 0x02.
    if (o.tokenOnly == "identity")
        o.tokenOnly = radiosim::Radio(o.model).answer(QByteArray(1, '\x02'));
    // Words that are not options are refused only after every option has been read.
    if (optind < argc) {
        std::fprintf(stderr, "korvel-radiosim: unexpected argument: %s\n", argv[optind]);
        usage(stderr);
        return 2;
    }
    return -1;
}

// Memory starts as all 0xFF, so an unnamed or missing file gives a blank radio; a file that does
// exist must hold exactly MemorySize bytes or the run stops.
bool loadImage(const Options &o, radiosim::Radio &radio)
{
    radio.memory.fill(0xFF);
    if (o.imagePath.isEmpty() || !QFile::exists(o.imagePath))
        return true;
    QFile file(o.imagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "korvel-radiosim: cannot read %s: %s\n", qPrintable(o.imagePath),
                     qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != radiosim::Radio::MemorySize) {
        std::fprintf(stderr, "korvel-radiosim: %s holds %lld bytes, not 1024\n", qPrintable(o.imagePath),
                     static_cast<long long>(bytes.size()));
        return false;
    }
    std::memcpy(radio.memory.data(), bytes.constData(), radiosim::Radio::MemorySize);
    return true;
}

// QSaveFile writes to a temporary file and replaces the image only on commit, so a failed save
// leaves the old file whole.
bool saveImage(const Options &o, const radiosim::Radio &radio)
{
    if (o.imagePath.isEmpty())
        return true;
    QSaveFile file(o.imagePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(radio.memory.data()), radiosim::Radio::MemorySize) !=
            radiosim::Radio::MemorySize ||
        !file.commit()) {
        std::fprintf(stderr, "korvel-radiosim: cannot save %s: %s\n", qPrintable(o.imagePath),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// Log form of a message: up to 8 bytes in spaced hex; a longer one shows its first 8 followed by
// "...".
QByteArray hex(const QByteArray &bytes)
{
    return bytes.size() <= 8 ? bytes.toHex(' ') : bytes.left(8).toHex(' ') + " ...";
}

// Serves the master side of the pty. It feeds incoming bytes to the Radio, numbers program
// messages, answers and read requests for the fault options, and times each answer on a model of
// the line so answers never overlap.
class Simulator
{
public:
    // A zero byte time stands for --no-pace, and sendPaced then writes each part in one go.
    Simulator(const Options &o, radiosim::Radio &radio, int master)
        : m_o(o), m_radio(radio), m_master(master),
          m_byteTime(o.pace ? Nanos(o.bitsPerByte) * 1000000000LL / o.baud : 0)
    {
    }

    /** Runs until a signal or a hang-up; returns false when the line was pulled on purpose. */
    bool run();

private:
    void answer(const QByteArray &message, Nanos arrived);
    void sendPaced(const QByteArray &bytes, Nanos start);

    // Held by reference, so the Options and the Radio must outlive the simulator, as they do in
    // main.
    const Options &m_o;
    radiosim::Radio &m_radio;
    int m_master;
    Nanos m_byteTime;
    // The origin of every time shown in the verbose log.
    Nanos m_started = now();
    // The modelled arrival of the last byte read, which runs ahead of the read time when bytes
    // come in a burst.
    Nanos m_lastArrival = 0;
    Nanos m_lineFree = 0; // when the radio's transmitter is idle again
    // Counts the answers that pass never-finish, dropped ones included; answer N of the fault
    // options is this count.
    int m_answers = 0;
    int m_reads = 0; // read requests answered
    // Complete program messages, counted for --hangup-after and the log.
    int m_messages = 0;
};

// Polls for 100 ms at a time, so a stop is seen soon and a quiet spell lets a half-received
// message go stale.
bool Simulator::run()
{
    // A message begun but not finished for this long is dropped.
    const Nanos staleAfter = 200LL * 1000000LL;
    while (!g_stop) {
        pollfd p{m_master, POLLIN, 0};
        const int ready = poll(&p, 1, 100);
        // A real poll failure ends the loop as a normal end, while EINTR from a signal just goes
        // back to check g_stop.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0) {
            if (m_radio.hasPartial() && now() - m_lastArrival > staleAfter)
                m_radio.discardPartial();
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0) {
            // Nobody holds the slave side open for a moment; try again shortly.
            usleep(10000);
            continue;
        }
        // The program writes a block at once; on a real line its bytes arrive
        // one byte time apart, so the last one is due only after all of them.
        const Nanos readAt = now();
        for (ssize_t i = 0; i < n; ++i) {
            // Each byte is due one byte time after the later of the previous due time and the
            // read. Three bytes read at t with 1 ms byte times are due at t+1, t+2 and t+3 ms, and
            // the answer waits for the last.
            m_lastArrival = std::max(m_lastArrival, readAt) + m_byteTime;
            // feed yields a message only once it is complete; partial bytes stay in the Radio
            // until then or until discarded as stale.
            if (const auto message = m_radio.feed(std::uint8_t(buffer[i]))) {
                ++m_messages;
                if (m_o.verbose)
                    std::fprintf(stderr, "radiosim: %9.3f ms program message %d (due %9.3f ms): %s\n",
                                 (now() - m_started) / 1e6, m_messages, (m_lastArrival - m_started) / 1e6,
                                 hex(*message).constData());
                // The message that reaches the count gets no answer; returning false makes main
                // hang up and linger like an unplugged radio.
                if (m_o.hangupAfter > 0 && m_messages >= m_o.hangupAfter) {
                    if (m_o.verbose)
                        std::fprintf(stderr, "radiosim: pulling the cable\n");
                    return false;
                }
                answer(*message, m_lastArrival);
            }
        }
    }
    return true;
}

void Simulator::answer(const QByteArray &message, Nanos arrived)
{
    // A device that knows one token answers everything with it and stores nothing.
    QByteArray reply = m_o.tokenOnly.isEmpty() ? m_radio.answer(message) : m_o.tokenOnly;
    // A message the radio does not answer is not counted, so it never shifts the answer numbers.
    if (reply.isEmpty())
        return;
    // A message starting with 'E' is swallowed before it is counted, so every later answer number
    // is one lower than without --never-finish.
    if (m_o.neverFinish && message.at(0) == 'E')
        return;
    const int number = ++m_answers;
    if (number == m_o.dropMessage) {
        if (m_o.verbose)
            std::fprintf(stderr, "radiosim: dropping answer %d\n", number);
        return;
    }
    // Flipping the top bit changes the first byte while keeping the reply's length.
    if (number == m_o.wrongMessage)
        reply[0] = char(reply.at(0) ^ 0x80);
    // Only messages starting with 'R' are counted here, so --wrong-address N picks the N-th read
    // request and not the N-th answer.
    const int readNumber = message.at(0) == 'R' ? ++m_reads : 0;
    if (readNumber > 0 && readNumber == m_o.wrongAddressMessage && m_o.tokenOnly.isEmpty()) {
        // A well-formed answer for the wrong block: the next one, address and bytes.
        const int address = int(std::uint8_t(message.at(1))) << 8 | std::uint8_t(message.at(2));
        const int other =
            (address + std::max(1, int(std::uint8_t(message.at(3))))) % radiosim::Radio::MemorySize;
        QByteArray request = message;
        request[1] = char(other >> 8);
        request[2] = char(other & 0xFF);
        reply = m_radio.answer(request);
    }
    // An answer starts after the last byte's modelled arrival plus the turnaround, and the delay
    // fault adds to that.
    Nanos start = arrived + Nanos(m_o.turnaroundMs) * 1000000LL;
    if (number == m_o.delayMessage)
        start += Nanos(m_o.delayMs) * 1000000LL;
    if (m_o.verbose)
        std::fprintf(stderr, "radiosim: %9.3f ms answer %d from %9.3f ms: %s\n", (now() - m_started) / 1e6,
                     number, (start - m_started) / 1e6, hex(reply).constData());
    const bool readAnswer = message.at(0) == 'R';
    const bool identityAnswer = message == QByteArray(1, '\x02') && m_o.tokenOnly.isEmpty();
    // Only read answers take --split and only the identity answer takes --split-identity; a split
    // point at or beyond the reply's size sends it whole.
    const int splitAt = readAnswer ? m_o.splitAt : identityAnswer ? m_o.splitIdentityAt : 0;
    if (splitAt > 0 && splitAt < reply.size()) {
        sendPaced(reply.left(splitAt), start);
        // The gap is measured from when the first part has left the line, not from when it
        // started.
        sendPaced(reply.mid(splitAt), m_lineFree + Nanos(m_o.splitGapMs) * 1000000LL);
    } else {
        sendPaced(reply, start);
    }
    if (number == m_o.repeatMessage) {
        if (m_o.verbose)
            std::fprintf(stderr, "radiosim: sending answer %d again\n", number);
        // The repeat goes out right after the first copy has left the line.
        sendPaced(reply, m_lineFree);
    }
}

// Never starts before m_lineFree, so two answers queue one after the other instead of interleaving
// their bytes.
void Simulator::sendPaced(const QByteArray &bytes, Nanos start)
{
    Nanos at = std::max(start, m_lineFree);
    // Unpaced, the whole part is written at once at its start time, and the line counts as free
    // from when that write returns.
    if (m_byteTime == 0) {
        sleepUntil(at);
        const ssize_t n = write(m_master, bytes.constData(), size_t(bytes.size()));
        (void)n;
        m_lineFree = now();
        return;
    }
    // A byte reaches the other side when its last stop bit has been sent.
    for (char byte : bytes) {
        // A byte is written at the end of its own byte time; 4 bytes from t at 1 ms each go out at
        // t+1 to t+4, and the line is free again at t+4.
        at += m_byteTime;
        sleepUntil(at);
        const ssize_t n = write(m_master, &byte, 1);
        (void)n;
    }
    m_lineFree = at;
    if (m_o.verbose)
        std::fprintf(stderr, "radiosim: %9.3f ms answer sent, line free at %9.3f ms\n",
                     (now() - m_started) / 1e6, (m_lineFree - m_started) / 1e6);
}

} // namespace

// The steps run in order: options, image, pty, raw line settings, link, signals, then the device
// name on standard output before serving, so a caller can read the name and open the port at once.
int main(int argc, char **argv)
{
    Options o;
    const int parsed = parseOptions(argc, argv, o);
    if (parsed >= 0)
        return parsed;

    radiosim::Radio radio(o.model);
    radio.corruptAddress = o.corruptAddress;
    // A bad image stops the run with 1 before any pty exists.
    if (!loadImage(o, radio))
        return 1;

    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "korvel-radiosim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // Raw from the start, so nothing is echoed or translated before the
    // program sets its own line settings. The simulator keeps this slave
    // descriptor open so the line stays up while the program closes and
    // reopens the port.
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    cfsetspeed(&t, B9600);
    tcsetattr(slave, TCSANOW, &t);

    if (!o.linkPath.isEmpty()) {
        // Whatever is at the link path is removed first so symlink can succeed; a failed link is
        // reported but the run goes on.
        unlink(o.linkPath.constData());
        if (symlink(name, o.linkPath.constData()) != 0)
            std::fprintf(stderr, "korvel-radiosim: cannot link %s: %s\n", o.linkPath.constData(),
                         std::strerror(errno));
    }

    // The handlers only set g_stop, and the loops that poll, sleep or pause check it after each
    // wake.
    struct sigaction sa
    {
    };
    sa.sa_handler = onSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    // On standard output only the device name is printed, as one line; the log goes to standard
    // error.
    std::printf("%s\n", name);
    std::fflush(stdout);

    Simulator simulator(o, radio, master);
    const bool normalEnd = simulator.run();
    // Closing both sides hangs the line up for the program.
    close(master);
    close(slave);
    if (!o.linkPath.isEmpty())
        unlink(o.linkPath.constData());
    // The image is saved after the line is hung up, whether the run ended by signal or by a pulled
    // cable, so writes the program made are kept.
    const bool saved = saveImage(o, radio);
    if (!normalEnd) {
        // After a pulled cable, stay around until told to go, like an unplugged radio.
        while (!g_stop)
            pause();
    }
    // The exit status is 1 only when the image could not be saved.
    return saved ? 0 : 1;
}
