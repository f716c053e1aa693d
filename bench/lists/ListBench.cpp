// A list over a table of 1,000,000 rows against the same statements run bare through fbclient:
//  - a page (FIRST 100 SKIP 0, ordered by the key), as a page move of an open list runs it;
//  - the whole opening of a list (prepare, count, first page), as the window does when it is shown.
#include "FbApi.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtModeloU.h"
#include "ModuloU.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <cstring>
#include <memory>

using namespace Firebird;

namespace {

constexpr int kRows = 1000000;
constexpr int kPage = 100;

const char* const SQL_LISTA = "select B.CODIGO, B.NOME, B.QTD, B.DATA, B.VALOR\n"
                              "from TBL_BENCH B\n"
                              "order by B.CODIGO";
// The list's statement after its paging and WHERE rewrites, with '?' for its two parameters.
const char* const SQL_PAGINA = "SELECT first ? skip ?  B.CODIGO, B.NOME, B.QTD, B.DATA, B.VALOR\n"
                               "from TBL_BENCH B\n"
                               "order by B.CODIGO";
const char* const SQL_CONTA = "SELECT COUNT(B.CODIGO) as conta_qtd \nfrom TBL_BENCH B";

class TFLtBench : public TFLtModelo {
public:
    TFLtBench() {
        setWindowTitle("Listagem de Teste");
        Tag = 960;
        qryPrincipal.setSQL(SQL_LISTA);
        defineField("CODIGO", "Código", 2, 8);
        defineField("NOME", "Nome", 1, 30);
        defineField("QTD", "Qtd.", 2, 6);
        defineField("DATA", "Data", 3, 10);
        defineField("VALOR", "Valor", 0, 12);
        Panel_Ferramentas->show();
    }
};

QTemporaryDir& folder() {
    static QTemporaryDir d(QDir::tempPath() + "/velk-list-bench-XXXXXX");
    return d;
}

// A copy of the template database with TBL_BENCH of 1,000,000 rows, built once.
const QString& databasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const QString target = folder().filePath("VELKORA.FDB");
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    d.ExecuteImmediate("CREATE TABLE TBL_BENCH (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                       "QTD INTEGER, DATA DATE, VALOR NUMERIC(15,2))");
    d.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO TBL_BENCH VALUES (:I, 'CLIENTE DA OFICINA ' || :I, MOD(:I, 17), "
                               "DATE '2020-01-01' + MOD(:I, 2000), :I * 1.25); I = I + 1; END END")
                           .arg(kRows));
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
    ThrowStatusWrapper st{db::fb::master()->getStatus()};
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;

    Bare() {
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

    // Runs a prepared page statement: FIRST and SKIP as parameters, every row fetched.
    int page(IStatement* stmt, IMessageMetadata* in, std::vector<unsigned char>& inBuf, IMessageMetadata* out,
             std::vector<unsigned char>& outBuf) {
        *reinterpret_cast<ISC_INT64*>(inBuf.data() + in->getOffset(&st, 0)) = kPage;
        *reinterpret_cast<ISC_INT64*>(inBuf.data() + in->getOffset(&st, 1)) = 0;
        IResultSet* rs = stmt->openCursor(&st, tra, in, inBuf.data(), out, 0);
        int rows = 0;
        while (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK)
            ++rows;
        rs->close(&st);
        return rows;
    }

    struct Prepared {
        IStatement* stmt = nullptr;
        IMessageMetadata* in = nullptr;
        IMessageMetadata* out = nullptr;
        std::vector<unsigned char> inBuf, outBuf;
    };
    Prepared prepare(const char* sql) {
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
};

void BM_PageBareClient(benchmark::State& state) {
    Bare bare;
    Bare::Prepared p = bare.prepare(SQL_PAGINA);
    for (auto _ : state) {
        const int rows = bare.page(p.stmt, p.in, p.inBuf, p.out, p.outBuf);
        if (rows != kPage) state.SkipWithError("wrong page");
    }
    bare.release(p);
}

// The page through our data layer alone, without the window.
void BM_PageQuery(benchmark::State& state) {
    Program program;
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("SELECT first :sqtd_linhas skip :sprox_linhas  B.CODIGO, B.NOME, B.QTD, B.DATA, B.VALOR\n"
             "from TBL_BENCH B\n"
             "order by B.CODIGO");
    q.ParamByName("sqtd_linhas").setAsInteger(kPage);
    q.ParamByName("sprox_linhas").setAsInteger(0);
    for (auto _ : state) {
        q.Close();
        q.Open();
        if (q.RecordCount() != kPage) state.SkipWithError("wrong page");
    }
}

void BM_PageList(benchmark::State& state) {
    Program program;
    auto* list = createForm<TFLtBench>();
    Abre_Form(list, 1);
    for (auto _ : state) {
        list->sp_primeiroClick();
        if (list->qryPrincipal.RecordCount() != kPage) state.SkipWithError("wrong page");
    }
    list->CloseForm();
}

void BM_OpenBareClient(benchmark::State& state) {
    Bare bare;
    for (auto _ : state) {
        Bare::Prepared count = bare.prepare(SQL_CONTA);
        IResultSet* rs = count.stmt->openCursor(&bare.st, bare.tra, nullptr, nullptr, count.out, 0);
        rs->fetchNext(&bare.st, count.outBuf.data());
        rs->close(&bare.st);
        const ISC_INT64 total =
            *reinterpret_cast<ISC_INT64*>(count.outBuf.data() + count.out->getOffset(&bare.st, 0));
        bare.release(count);
        Bare::Prepared page = bare.prepare(SQL_PAGINA);
        const int rows = bare.page(page.stmt, page.in, page.inBuf, page.out, page.outBuf);
        bare.release(page);
        if (rows != kPage || total != kRows) state.SkipWithError("wrong page or count");
    }
}

void BM_OpenList(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        auto* list = createForm<TFLtBench>();
        Abre_Form(list, 1);
        if (list->qryPrincipal.RecordCount() != kPage || list->Lista_Total_Registros != kRows)
            state.SkipWithError("wrong page or count");
        list->CloseForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

BENCHMARK(BM_PageBareClient)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PageQuery)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PageList)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_OpenBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)databasePath(); // the table is built before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
