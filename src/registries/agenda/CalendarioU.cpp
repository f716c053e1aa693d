/*
 * Finds the days of a month that have open payables, receivables, revisions or pending
 * appointments, and lays that month out as a week grid of text cells. Marcas_Mes fills a hash
 * keyed by day number, and Monta_Grade passes each day's flags to Texto_Dia to get its cell text.
 * Dia_Celula later reads the day number back out of such a text, so the number must stay first and
 * be followed by a line break or nothing.
 */
#include "CalendarioU.h"

#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

namespace {

// Each statement returns the distinct due days of one category between :ini and :fim.
const char* const kPagar = "SELECT DISTINCT M.DT_VENCIMENTO FROM TBL_MOVIMENTO M INNER JOIN TBL_CLIENTE C ON "
                           "C.CODIGO=M.CH_COD_CONTATO WHERE M.EXCLUSAO='N' AND M.BAIXA='N' AND M.TIPO_DC='D' "
                           "AND M.DT_VENCIMENTO >= :ini AND M.DT_VENCIMENTO < :fim";
const char* const kReceber =
    "SELECT DISTINCT M.DT_VENCIMENTO FROM TBL_MOVIMENTO M INNER JOIN TBL_CLIENTE C ON "
    "C.CODIGO=M.CH_COD_CONTATO WHERE M.EXCLUSAO='N' AND M.BAIXA='N' AND "
    "M.TIPO_DC='C' AND M.DT_VENCIMENTO >= :ini AND M.DT_VENCIMENTO < :fim";
const char* const kRevisao =
    "SELECT DISTINCT A.DATA_RETORNAR FROM TBL_AGREVISAO A WHERE A.DATA_RETORNAR >= :ini "
    "AND A.DATA_RETORNAR < :fim AND A.DATA_RETORNO IS NULL";
// DT_INICIO carries a time, so the cast is what lets DISTINCT reduce several appointments on one
// day to a single row.
const char* const kCompromisso =
    "SELECT DISTINCT CAST(A.DT_INICIO AS DATE) FROM TBL_AGENDA A INNER JOIN TBL_USUARIO U ON "
    "U.CODIGO=A.CH_COD_USUARIO WHERE A.DT_INICIO >= :ini AND A.DT_INICIO < :fim AND A.ALARME='S' AND "
    "A.REALIZADO='N'";

} // namespace

QHash<int, MarcasDia> Marcas_Mes(db::Transaction& transaction, const QDate& data) {
    QHash<int, MarcasDia> marcas;
    const QDate inicio = Primeiro_Dia_Mes(data);
    const QDate fim = Proximo_Mes(inicio);
    const std::pair<const char*, bool MarcasDia::*> consultas[] = {{kPagar, &MarcasDia::pagar},
                                                                   {kReceber, &MarcasDia::receber},
                                                                   {kRevisao, &MarcasDia::revisao},
                                                                   {kCompromisso, &MarcasDia::compromisso}};
    for (const auto& [sql, marca] : consultas) {
        db::Query q(&Modulo->Conect, &transaction);
        q.setSQL(QString::fromUtf8(sql));
        // Appointment starts are compared as timestamps from midnight to midnight. With the upper
        // bound excluded, one at 23:59 on the last day counts and one at 00:00 on the next first
        // day does not.
        if (marca == &MarcasDia::compromisso) {
            q.ParamByName("ini").setAsDateTime(QDateTime(inicio, QTime(0, 0)));
            q.ParamByName("fim").setAsDateTime(QDateTime(fim, QTime(0, 0)));
        } else {
            q.ParamByName("ini").setAsDate(inicio);
            q.ParamByName("fim").setAsDate(fim);
        }
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QDate dia = q.Fields(0).AsDate();
            // Indexing creates the entry on first use and keeps flags set by earlier queries, so a
            // day with nothing due has no key. A null date is skipped.
            if (dia.isValid()) marcas[dia.day()].*marca = true;
        }
        q.Close();
    }
    return marcas;
}

QString Texto_Dia(int dia, const MarcasDia& marcas) {
    QString texto = QString::number(dia);
    if (marcas.pagar) texto += "\n- Cts à pagar Aberto";
    if (marcas.receber) texto += "\n- Cts à receber Aberto";
    if (marcas.revisao) texto += "\n- Ag. Revisões Aberto";
    if (marcas.compromisso) texto += "\n- Compromissos Aberto";
    return texto;
}

int Dia_Celula(const QString& texto) {
    if (texto.isEmpty()) return 0;
    // "7\n- ..." has its break at index 1 and gives 7; "17\n- ..." gives 17; a bare "7" is too
    // short to test and gives 7.
    const QString numero = texto.size() > 1 && texto.at(1) != '\n' ? texto.left(2) : texto.left(1);
    return numero.toInt();
}

const QStringList& GradeMes::Cabecalho() {
    static const QStringList dias{"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    return dias;
}

GradeMes Monta_Grade(const QDate& data, const QHash<int, MarcasDia>& marcas) {
    GradeMes grade;
    for (int c = 0; c < 7; ++c)
        grade.celula[0][c] = GradeMes::Cabecalho().at(c);
    const int dias = Ultimo_Dia_Mes(data).toInt();
    // Used directly as a column index, so it has to run from 0 for Sunday to 6 for Saturday,
    // matching Cabecalho.
    int coluna = Num_Dia_Semana(Primeiro_Dia_Mes(data)).toInt();
    int linha = 1;
    for (int dia = 1; dia <= dias; ++dia) {
        grade.celula[linha][coluna] = Texto_Dia(dia, marcas.value(dia));
        // A 31-day month starting on Saturday puts day 1 in row 1, days 2-8 in row 2 and days
        // 30-31 in row 6, the last row the array has.
        if (++coluna > 6) {
            coluna = 0;
            ++linha;
        }
    }
    // A month ending on a Saturday counts the (empty) row after it too.
    grade.linhas = linha + 1;
    return grade;
}
