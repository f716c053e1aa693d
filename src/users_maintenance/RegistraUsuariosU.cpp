/*
 * Enters the user, rights, history, backup and routine windows in FormRegistry, with one add call
 * per window class. Some calls pass a number and others none; TFLtSQL and TFLtScripts, added
 * without one, carry theirs (84 and 85) in their ListSpec.
 */
#include "RegistraUsuariosU.h"

#include "BackupArquivoU.h"
#include "BackupGeralU.h"
#include "CadGrupoU.h"
#include "CadHabilitamenusU.h"
#include "CadPermissaoU.h"
#include "CadUsuarioU.h"
#include "ExecRotinasU.h"
#include "FormRegistry.h"
#include "LtAcessoLoginU.h"
#include "LtGrupoU.h"
#include "LtHistCadastrosU.h"
#include "LtSQLU.h"
#include "LtScriptsU.h"
#include "LtUsuarioU.h"
#include "RotDiversaU.h"
#include "RotPecaServU.h"
#include "RotUnificaFornecU.h"

void Registra_Usuarios() {
    FormRegistry::add<TFLtGrupo>();
    FormRegistry::add<TFCadGrupo>();
    FormRegistry::add<TFLtUsuario>();
    FormRegistry::add<TFCadUsuario>();
    FormRegistry::add<TFCadPermissao>();
    FormRegistry::add<TFCadHabilitamenus>(TFCadHabilitamenus::TelaMenu);
    FormRegistry::add<TFLtAcessoLogin>();
    FormRegistry::add<TFLtHistCadastros>();
    // 77 here and 78 for TFBackup are literals, so a change of either number is made in this
    // function.
    FormRegistry::add<TFBackupGeral>(77);
    FormRegistry::add<TFLtSQL>();
    FormRegistry::add<TFLtScripts>();
    FormRegistry::add<TFBackup>(78);
    FormRegistry::add<TFExecRotinas>(0);
    FormRegistry::add<TFRotDiversa>(TFRotDiversa::kScreen);
    FormRegistry::add<TFRotUnificaFornec>(TFRotUnificaFornec::kScreen);
    FormRegistry::add<TFRotPecaServ>(TFRotPecaServ::kScreen);
}
