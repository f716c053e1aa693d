#pragma once
// What the list benchmarks share: a copy of the template database, the program's data module on it and a
// bare attachment through fbclient that runs the same statements without our layers.
#include "FbApi.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "TFormU.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <functional>
#include <memory>
#include <vector>

namespace bench {

// A copy of the template database, filled once by `fill` before any timing. With VELK_BENCH_KEEP naming a
// file, the filled database is kept there and later runs start from it (a profiler's runs skip the
// filling).
inline const QString& databasePath(const std::function<void(db::Database&)>& fill = {}) {
    static QTemporaryDir folder(QDir::tempPath() + "/velk-list-bench-XXXXXX");
    static QString path;
    if (!path.isEmpty()) return path;
    const QString kept = qEnvironmentVariable("VELK_BENCH_KEEP");
    if (!kept.isEmpty() && QFile::exists(kept)) return path = kept;
    const QString target = kept.isEmpty() ? folder.filePath("VELKORA.FDB") : kept;
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    if (fill) fill(d);
    d.Close();
    path = target;
    return path;
}

// The data module of the program, on the benchmark's database, with every right.
struct Program {
    Program() {
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(databasePath()));
        Cod_Usuario = 1;
        Cod_Grupo = 1;
        Tipo_Grupo = "A";
        Login_Suporte_Ativo = true;
    }
    ~Program() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modulo.reset();
        Modulo = nullptr;
    }
    std::unique_ptr<TModulo> modulo;
};

// A bare attachment through fbclient.
struct Bare {
    Firebird::ThrowStatusWrapper st{db::fb::master()->getStatus()};
    Firebird::IAttachment* att = nullptr;
    Firebird::ITransaction* tra = nullptr;

    Bare() {
        using namespace Firebird;
        const QByteArray path = databasePath().toUtf8();
        IXpbBuilder* dpb = db::fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, "masterkey");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        att = db::fb::provider()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st));
        dpb->dispose();
        tra = att->startTransaction(&st, 0, nullptr);
    }
    ~Bare() {
        tra->commit(&st);
        att->detach(&st);
        st.dispose();
    }

    struct Prepared {
        Firebird::IStatement* stmt = nullptr;
        Firebird::IMessageMetadata* in = nullptr;
        Firebird::IMessageMetadata* out = nullptr;
        std::vector<unsigned char> inBuf, outBuf;
    };
    // Prepares a statement whose parameters are all BIGINT.
    Prepared prepare(const char* sql) {
        using namespace Firebird;
        Prepared p;
        p.stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* in = p.stmt->getInputMetadata(&st);
        if (in->getCount(&st) > 0) {
            IMetadataBuilder* b = in->getBuilder(&st);
            for (unsigned i = 0; i < in->getCount(&st); ++i) {
                b->setType(&st, i, SQL_INT64 + 1);
                b->setLength(&st, i, sizeof(ISC_INT64));
                b->setScale(&st, i, 0);
            }
            p.in = b->getMetadata(&st);
            b->release();
            p.inBuf.assign(p.in->getMessageLength(&st), 0);
        }
        in->release();
        p.out = p.stmt->getOutputMetadata(&st);
        p.outBuf.assign(p.out->getMessageLength(&st), 0);
        return p;
    }
    void release(Prepared& p) {
        if (p.in) p.in->release();
        p.out->release();
        p.stmt->free(&st);
    }
    // Runs a prepared page statement, FIRST and SKIP as its parameters, every row fetched. Never inlined,
    // so a profiler can count one page alone (valgrind --toggle-collect='*Bare::page*').
    [[gnu::noinline]] int page(Prepared& p, ISC_INT64 first, ISC_INT64 skip = 0) {
        using namespace Firebird;
        *reinterpret_cast<ISC_INT64*>(p.inBuf.data() + p.in->getOffset(&st, 0)) = first;
        *reinterpret_cast<ISC_INT64*>(p.inBuf.data() + p.in->getOffset(&st, 1)) = skip;
        IResultSet* rs = p.stmt->openCursor(&st, tra, p.in, p.inBuf.data(), p.out, 0);
        int rows = 0;
        while (rs->fetchNext(&st, p.outBuf.data()) == IStatus::RESULT_OK)
            ++rows;
        rs->close(&st);
        return rows;
    }
    // The first column, a BIGINT, of a one-row statement without parameters.
    ISC_INT64 count(const char* sql) {
        using namespace Firebird;
        Prepared c = prepare(sql);
        IResultSet* rs = c.stmt->openCursor(&st, tra, nullptr, nullptr, c.out, 0);
        rs->fetchNext(&st, c.outBuf.data());
        rs->close(&st);
        const ISC_INT64 total = *reinterpret_cast<ISC_INT64*>(c.outBuf.data() + c.out->getOffset(&st, 0));
        release(c);
        return total;
    }
};

// A page statement run bare, prepared once.
inline void pageBare(benchmark::State& state, const char* pageSql, int rows) {
    Bare bare;
    Bare::Prepared p = bare.prepare(pageSql);
    for (auto _ : state) {
        if (bare.page(p, rows) != rows) state.SkipWithError("wrong page");
    }
    bare.release(p);
}

// The first page of an open list, as its paging button runs it; the rows read. (The steps of one
// repetition are functions of their own, never inlined, for the profilers: '*pageListOnce*',
// '*openBareOnce*', '*openListOnce*'.)
template <class List> [[gnu::noinline]] int pageListOnce(List* list) {
    list->sp_primeiroClick();
    return list->qryPrincipal.RecordCount();
}

template <class List> void pageList(benchmark::State& state, int rows) {
    Program program;
    auto* list = createForm<List>(nullptr);
    Abre_Form(list, 1);
    for (auto _ : state) {
        if (pageListOnce(list) != rows) state.SkipWithError("wrong page");
    }
    list->CloseForm();
}

// Opening bare: the count and the first page, each prepared afresh; false when either is wrong.
[[gnu::noinline]] inline bool openBareOnce(Bare& bare, const char* countSql, const char* pageSql, int rows,
                                           int total) {
    const ISC_INT64 counted = bare.count(countSql);
    Bare::Prepared page = bare.prepare(pageSql);
    const int fetched = bare.page(page, rows);
    bare.release(page);
    return fetched == rows && counted == total;
}

inline void openBare(benchmark::State& state, const char* countSql, const char* pageSql, int rows,
                     int total) {
    Bare bare;
    for (auto _ : state) {
        if (!openBareOnce(bare, countSql, pageSql, rows, total)) state.SkipWithError("wrong page or count");
    }
}

// The whole opening of a list window, and its closing; false when its page or count is wrong.
template <class List> [[gnu::noinline]] bool openListOnce(int rows, int total) {
    auto* list = createForm<List>(nullptr);
    Abre_Form(list, 1);
    const bool right = list->qryPrincipal.RecordCount() == rows && list->Lista_Total_Registros == total;
    list->CloseForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return right;
}

template <class List> void openList(benchmark::State& state, int rows, int total) {
    Program program;
    for (auto _ : state) {
        if (!openListOnce<List>(rows, total)) state.SkipWithError("wrong page or count");
    }
}

} // namespace bench
