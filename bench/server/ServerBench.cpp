// Saving records through the editor: four workstations with 2,500 each on the server against one
// workstation with 10,000 on the embedded engine. Each workstation is a velk_workstation process.
#include "Workstations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Starts the workstations, has each save `each` records at once, and returns the wall time in ms.
qint64 saveAtOnce(const QString& connection, int workstations, int each) {
    // Starting the processes and logging in happen before the clock starts, so only the saving is
    // timed.
    std::vector<std::unique_ptr<WorkstationProcess>> ws;
    for (int i = 0; i < workstations; ++i) {
        ws.push_back(std::make_unique<WorkstationProcess>(VELK_WORKSTATION, connection));
        ws.back()->run("login 1 ADMINISTRADOR");
    }
    QElapsedTimer timer;
    timer.start();
    // All commands go out before any reply is awaited; waiting inside this loop would make the
    // workstations save one after another. The prefixes W1, W2 and so on differ for each
    // workstation.
    for (int i = 0; i < workstations; ++i)
        ws[size_t(i)]->send(QString("inserts %1 W%2").arg(each).arg(i + 1));
    for (auto& w : ws) {
        const QStringList reply = w->reply(3600000);
        // Empty parts are skipped so that an empty key list counts as 0 records and not as 1.
        const QStringList keys = WorkstationProcess::last(reply, "KEYS").split(',', Qt::SkipEmptyParts);
        if (keys.size() != each)
            throw std::runtime_error("a workstation saved " + std::to_string(keys.size()) +
                                     " records: " + reply.join(" / ").toStdString());
    }
    // Replies are read in starting order, but the total is still the time until the slowest
    // workstation has answered.
    return timer.elapsed();
}

// A time of 0 ms counts as 1 in the rate, which avoids a division by zero. 10,000 records in 4,000
// ms print as 4.0 s and 2,500 per second.
void report(const char* what, int records, qint64 ms) {
    std::printf("%-44s %6d registros  %8.1f s  %7.0f registros/s\n", what, records, ms / 1000.0,
                records * 1000.0 / double(std::max<qint64>(ms, 1)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const QString reason = serverUnavailableReason();
        // A missing server is not an error: the reason is printed and the embedded run still takes
        // place.
        if (reason.isEmpty()) {
            ServerDatabase server;
            server.prepare();
            report("servidor, 4 estações x 2.500", 10000, saveAtOnce(server.connection(), 4, 2500));
        } else {
            std::printf("servidor: não medido (%s; rode sudo scripts/server-setup.sh)\n", qPrintable(reason));
        }
        QTemporaryDir folder(QDir::tempPath() + "/velk-bench-XXXXXX");
        // Declared after the folder, so it is destroyed before the folder is removed.
        ServerDatabase local(folder.path(), {});
        local.prepare();
        report("embarcado, 1 estação x 10.000", 10000, saveAtOnce(local.connection(), 1, 10000));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
