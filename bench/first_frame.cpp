// The start-up benchmark's probe: a Qt generic plugin that the benchmark
// loads into the program under test (QT_QPA_GENERIC_PLUGINS=firstframe and
// the plugin's folder in QT_PLUGIN_PATH), so that the programs measured
// carry nothing for it. When the first window's first expose has been
// handled, that is its form painted and handed to the window system, it
// writes two times (nanoseconds since the epoch) to the file that
// TALVERO_FIRST_FRAME names: when Qt loaded it, while the application
// object is made (the platform plugin is up by then), and the frame's.
// With TALVERO_FIRST_FRAME_EXIT=1 it then ends the process at once, so
// that callgrind counts exec to first frame.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QWindow>

namespace {

class FirstFrame : public QObject {
public:
    FirstFrame() : loaded_(std::chrono::system_clock::now()) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (handling_ || done_ || event->type() != QEvent::Expose || !watched->isWindowType()) return false;
        if (!static_cast<QWindow*>(watched)->isExposed()) return false;
        // The expose is handled here, in full, so that the time is taken
        // once the frame is drawn.
        handling_ = true;
        QCoreApplication::sendEvent(watched, event);
        handling_ = false;
        done_ = true;
        report(std::chrono::system_clock::now());
        return true;
    }

private:
    void report(std::chrono::system_clock::time_point frame) const {
        const auto ns = [](std::chrono::system_clock::time_point t) {
            return static_cast<long long>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
        };
        const QByteArray path = qgetenv("TALVERO_FIRST_FRAME");
        if (!path.isEmpty()) {
            if (std::FILE* file = std::fopen(path.constData(), "w")) {
                std::fprintf(file, "%lld %lld\n", ns(loaded_), ns(frame));
                std::fclose(file);
            }
        }
        if (qgetenv("TALVERO_FIRST_FRAME_EXIT") == "1") std::_Exit(0);
    }

    const std::chrono::system_clock::time_point loaded_;
    bool handling_ = false;
    bool done_ = false;
};

}  // namespace

class FirstFramePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_frame.json")
public:
    QObject* create(const QString& key, const QString& /*parameters*/) override {
        return key.compare(QLatin1String("firstframe"), Qt::CaseInsensitive) == 0 ? new FirstFrame : nullptr;
    }
};

#include "first_frame.moc"
