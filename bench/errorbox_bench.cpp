// How long the error box takes to come up with a long message: from its
// creation until its first frame is drawn. Runs on the offscreen platform
// unless QT_QPA_PLATFORM names another.
//
// Qt's own message box is measured too, as the yardstick: it lays out the
// whole text as one label and takes seconds for a hundred thousand
// characters.

#include <QApplication>
#include <QMessageBox>
#include <benchmark/benchmark.h>

#include "axis.h"
#include "errorbox.h"

namespace {

enum class Kind { Words, NoBlanks };

QString messageOf(Kind kind, int64_t length) {
    const auto n = static_cast<qsizetype>(length);
    const QString field = kind == Kind::Words ? QStringLiteral("ab ").repeated(n / 3) : QString(n, u'a');
    const QString message = QStringLiteral("'") + field + QStringLiteral("' ist kein gültiger Integerwert");
    return QString::fromStdString(talvero::errorBoxText(message.toStdString()));
}

void showOnce(QWidget& box) {
    box.show();
    QCoreApplication::processEvents();
    box.repaint();
    box.close();
}

void BM_ErrorBox(benchmark::State& state, Kind kind) {
    const QString text = messageOf(kind, state.range(0));
    for (auto _ : state) {
        talvero::ErrorBox box(text, QStringLiteral("Talvero"), nullptr);
        showOnce(box);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_QtMessageBox(benchmark::State& state) {
    const QString text = messageOf(Kind::Words, state.range(0));
    for (auto _ : state) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Talvero"), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        showOnce(box);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_ErrorBox, words, Kind::Words)->Arg(100)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ErrorBox, no_blanks, Kind::NoBlanks)
    ->Arg(100)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtMessageBox)->Arg(100)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
