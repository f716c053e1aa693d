#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Program-wide values: identity, local configuration, login state and the flags windows share.

// Identity, set once at start-up.
inline const QString Nome_Sistema_Curto = "VELKORA";
inline const QString Nome_Sistema = "Velkora (Gerenciamento Automotivo)";
inline const QString Titulo_Aplicacao = "VELKORA (Gerenciamento Automotivo)";
// The script level the database must be at: the newest file of database/updates, recorded by the seed.
inline const QString Nivel_Script = "VELK-134";
inline const int Nivel_Rotinas = 13;
// The numbered one-time data routines, in running order; each leaves its row once done.
inline const QList<int> Rotinas_Numeradas{1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13};
inline const QString Termo_Profissional = "Mecânico";
inline const QString Termo_Profissionais = "Mecânicos";
inline const QString Termo_Profissional_Simples = "Mecanico";
inline const QString Empresa_Desenv = "KV4 Rarereve";
inline const QString Ajuda_Visivel = "S";
inline const QString Endereco_Ajuda = "https://www.velkora.com.br/ajuda";
inline const QString Site_Desenv = "www.velkora.com.br";
inline const QString Email_Desenv = "suporte@velkora.com.br";
inline const QString Login_Suporte = "KQOW";
inline const QString Senha_Suporte = "QM71540";

// Local configuration (Config.ini), read at start-up.
inline QString Arquivo_Config;
inline QString Arquivo_Nivel_Script;
inline QString Caminho_Banco;
inline QString Servidor_Banco;
inline QString Conexao_Banco;
inline QString Caminho_CEP;
inline QString Caminho_Scripts;
inline QString Papel_Padrao;
inline QString Orcamento_Negrito;
inline QString Opcao_Login;
inline QString Lembrete_Aniversario;
inline int Dias_Antecedencia = 15;
inline int Alternar_Campo = 1;
inline QString Confirma_Fechamento;
inline QString Esquema_Visual;

// Login state.
inline int Cod_Usuario = 1;
inline int Cod_Grupo = 0;
inline QString Tipo_Grupo = "F";
inline QString Nome_Usuario = "NÃO DEFINIDO";
// Set by the login when the reserved support login was used; it alone grants every right.
inline bool Login_Suporte_Ativo = false;

// Record search.
inline QVariant Resultado_Pesquisa = 0;
inline bool Pesquisa_Campo_Vazio = false;

// Contact kind preset for the contact list and editor.
inline QString Tipo_Contato;
// Sales list: the mode the menu asks for ("1" quotes, "2" consolidated) and the mode of the open list
// (empty when none is open; the sales list keeps it).
inline QString Modo_Lista_Venda;
inline QString Modo_Venda_Aberta;

// Editors and lists: 1 when the last editor changed something (the list re-reads only then).
inline int Registro_Alterado = 0;

// Codes (as text) exchanged with the multi-pickers: filled by the opener, ticked codes on return.
inline QStringList Lista_Selecionados;
