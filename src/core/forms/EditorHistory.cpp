// The change log of the editors: who inserted, changed or deleted which record of which window, and when.
#include "CadModeloU.h"
#include "Clock.h"
#include "GlobaisU.h"
#include "ModuloU.h"

void TFCadModelo::Grava_Historico_Cadastro(const QString& tipo, const QVariant& key) {
    db::Transaction& t = Modulo->Transaction_acessos;
    Modulo->Renova_Transacao(t);
    Grava_Historico_Cadastro(t, tipo, key);
    Modulo->Renova_Transacao(t);
    Modulo->Controla_Transacao(t, TransactionAction::Commit);
}

void TFCadModelo::Grava_Historico_Cadastro(db::Transaction& t, const QString& tipo, const QVariant& key) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(Modulo->Up_Hist_Cadastro.InsertSQL);
    // the change log is the program's, on whatever transaction its action writes
    q.declareProgramOwn();
    q.ParamByName("CH_COD_USUARIO").setAsInteger(Cod_Usuario);
    q.ParamByName("DATA_HORA").setAsDateTime(os::Clock::now());
    q.ParamByName("TIPO").setAsString(tipo);
    q.ParamByName("CODIGO_TELA").setAsInteger(key.toLongLong());
    q.ParamByName("NOME_TELA").setAsString(Nome_Tela_Historico.left(50));
    q.ExecSQL();
    q.Close();
    Nome_Tela_Historico.clear();
}
