#pragma once
// A private PulseAudio daemon for the audio tests and benchmarks: its own
// runtime, state and home folders in a temporary folder, its own socket, no
// D-Bus, started without the default script so that it loads only a null
// sink (when asked) and the native protocol. PULSE_SERVER in this process
// points at it, so nothing here talks to, starts or stops any other server.
// It runs in the foreground as our child and is ended through its handle.
// As root it needs --system=no (plus the warning it prints), which it gets.

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace audiotest {

class PulseDaemon
{
public:
    ~PulseDaemon() { stop(); }

    // Starts the daemon, with a null sink "ci_sink" (the default sink, whose
    // monitor is the default monitor) running at `sinkRate` when `withSink`,
    // and waits until it answers. Returns false with the reason.
    bool start(bool withSink, QString* error, int sinkRate = 44100)
    {
        const QString binary = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (binary.isEmpty() || !m_dir.isValid()) {
            *error = QStringLiteral("pulseaudio is not installed (scripts/install-deps.sh --tests)");
            return false;
        }
        const QString run = m_dir.filePath(QStringLiteral("run"));
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(run);
        QDir().mkpath(home);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QStringList args{QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"), QStringLiteral("-n"),
                         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                         QStringLiteral("--log-target=stderr")};
        if (withSink)
            args << QStringLiteral("--load=module-null-sink sink_name=ci_sink rate=%1").arg(sinkRate);
        args << QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socketPath());

        m_process.setProcessEnvironment(environment());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(binary, args);
        if (!m_process.waitForStarted(5000)) {
            *error = QStringLiteral("pulseaudio did not start: %1").arg(m_process.errorString());
            return false;
        }
        qputenv("PULSE_SERVER", server().toUtf8());
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (m_process.state() != QProcess::Running) {
                *error = QStringLiteral("pulseaudio ended: %1").arg(QString::fromLocal8Bit(m_process.readAll()));
                return false;
            }
            QProcess info;
            info.setProcessEnvironment(environment());
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (info.waitForFinished(3000) && info.exitCode() == 0)
                return true;
            QThread::msleep(50);
        }
        *error = QStringLiteral("pulseaudio did not answer within 10 s");
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The daemon's process, for SIGSTOP and SIGCONT.
    qint64 pid() const { return m_process.processId(); }

    // Runs pactl against this daemon; true when it succeeded.
    bool pactl(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("pactl"), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString socketPath() const { return m_dir.filePath(QStringLiteral("run/native")); }
    QString server() const { return QStringLiteral("unix:") + socketPath(); }

    // What a client of this daemon (and the daemon itself) runs with.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("run/pulse")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("home/state")));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("PULSE_SERVER"), server());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus")));
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    // Plays a sine at `hz` with peak `amplitude` for `seconds` into the
    // default sink, with 30 ms fades so the edges do not splash over the
    // spectrum.
    bool play(QProcess& player, double hz, double amplitude, double seconds)
    {
        return playSamples(player, seconds, [=](int i) { return amplitude * std::sin(2 * M_PI * hz * i / kRate); });
    }

    // Plays `seconds` of the samples `sample(frame)` (-1..1, both channels).
    template <typename Sample>
    bool playSamples(QProcess& player, double seconds, Sample sample)
    {
        const QString wav = m_dir.filePath(QStringLiteral("sound.wav"));
        if (!writeWav(wav, seconds, sample))
            return false;
        player.setProcessEnvironment(environment());
        player.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=30"), wav});
        return player.waitForStarted(5000);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    static constexpr int kRate = 44100;

    template <typename Sample>
    static bool writeWav(const QString& path, double seconds, Sample sample)
    {
        constexpr int rate = kRate;
        const int frames = int(seconds * rate);
        const int fade = rate * 30 / 1000;
        QByteArray pcm(frames * 4, '\0');
        auto* out = reinterpret_cast<uchar*>(pcm.data());
        for (int i = 0; i < frames; ++i) {
            const double edge = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
            const auto s = static_cast<qint16>(std::lround(32767 * std::clamp(edge * sample(i), -1.0, 1.0)));
            qToLittleEndian(s, out + 4 * i);
            qToLittleEndian(s, out + 4 * i + 2);
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        QDataStream d(&f);
        d.setByteOrder(QDataStream::LittleEndian);
        d.writeRawData("RIFF", 4);
        d << quint32(36 + pcm.size());
        d.writeRawData("WAVEfmt ", 8);
        d << quint32(16) << quint16(1) << quint16(2) << quint32(rate) << quint32(rate * 4) << quint16(4) << quint16(16);
        d.writeRawData("data", 4);
        d << quint32(pcm.size());
        d.writeRawData(pcm.constData(), pcm.size());
        return f.error() == QFile::NoError;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace audiotest
