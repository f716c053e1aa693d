-- billing: bank slips, the installments they collect, and their configuration; factoring
-- settings, contracts, borderôs and their titles.

CREATE GENERATOR GEN_COD_CONFBOLETO;
CREATE GENERATOR COD_BOLETO;
CREATE GENERATOR GEN_COD_ITENS_BOLETO;
-- One number per action that cancels slips; it survives a backup and restore, so it never repeats.
CREATE GENERATOR GEN_LOTE_BOLETO;

-- Slip banks: NUM_BANCO picks the bank rule. Delivered, never written by the program.
CREATE TABLE TBL_BANCOBOLETO (
  CODIGO     INTEGER NOT NULL,
  BANCO      VARCHAR(100),
  NUM_BANCO  VARCHAR(4),
  CONSTRAINT PK_TBL_BANCOBOLETO PRIMARY KEY (CODIGO)
);

-- Slip configuration per beneficiary account (PADRAO "S": the default configuration).
CREATE TABLE TBL_CONFBOLETO (
  CODIGO                INTEGER NOT NULL,
  COD_CEDENTE           VARCHAR(30),
  CARTEIRA              VARCHAR(3),
  AGENCIA               VARCHAR(15),
  CONTACORRENTE         VARCHAR(15),
  DIGITO_CONTACORRENTE  VARCHAR(2),
  MODALIDADE_CONTA      VARCHAR(10),
  CONVENIO              VARCHAR(10),
  PADRAO                CHAR(1) NOT NULL,
  CH_BANCOBOLETO        INTEGER NOT NULL,
  DESCRICAO             VARCHAR(100) NOT NULL,
  JUROS                 NUMERIC(15,2) NOT NULL,
  MULTA                 NUMERIC(15,2) NOT NULL,
  INSTRUCAO1            VARCHAR(100),
  INSTRUCAO2            VARCHAR(100),
  INSTRUCAO3            VARCHAR(100),
  INSTRUCAO4            VARCHAR(100),
  INSTRUCAO5            VARCHAR(100),
  CEDENTE               VARCHAR(100) NOT NULL,
  LOCAL_PAGAMENTO       VARCHAR(80),
  ESPECIE_DOC           VARCHAR(10),
  ACEITE                CHAR(1) NOT NULL,
  CONSTRAINT PK_TBL_CONFBOLETO PRIMARY KEY (CODIGO)
);

-- Bank slips; CODIGO is also the slip's "nosso número". VALOR is kept from the slip's items
-- while it has any. CHMOVIMENTO, CHOS, CHVENDA and CH_ORIGEM carry no foreign key. A slip that no
-- longer stands for what it collects is CANCELADO "S" with the reason; LOTE_CANCELAMENTO is the
-- number the cancelling action took from GEN_LOTE_BOLETO. A cancelled slip the bank collected anyway
-- is settled with the date and the amount the bank received (DATA_BAIXA, VALOR_BAIXA).
CREATE TABLE TBL_BOLETO (
  CODIGO          INTEGER NOT NULL,
  DESCRICAO       VARCHAR(100),
  CHCLIENTE       INTEGER NOT NULL,
  CHUSUARIO       INTEGER NOT NULL,
  DATA_DOC        DATE NOT NULL,
  DATA_VENC       DATE NOT NULL,
  VALOR           NUMERIC(15,2) NOT NULL,
  DATA_IMPRESSAO  DATE,
  CHMOVIMENTO     INTEGER,
  CHOS            INTEGER,
  CHVENDA         INTEGER,
  OBSERVACAO      VARCHAR(800),
  PORC_MULTA      NUMERIC(15,2) NOT NULL,
  PORC_JURO       NUMERIC(15,2) NOT NULL,
  NUM_DOC         VARCHAR(8),
  DESCONTO        NUMERIC(15,2),
  BAIXADO         CHAR(1),
  CH_ORIGEM       INTEGER,
  ORIGEM_GERAL    CHAR(1),
  CHCONFBOLETO    INTEGER NOT NULL,
  VL_ACRESCIMO    NUMERIC(15,2),
  CANCELADO       CHAR(1),
  MOTIVO_CANCELAMENTO VARCHAR(300),
  LOTE_CANCELAMENTO BIGINT,
  DATA_BAIXA      DATE,
  VALOR_BAIXA     NUMERIC(15,2),
  CONSTRAINT PK_TBL_BOLETO PRIMARY KEY (CODIGO)
);

-- The slips this attachment's committed actions cancelled (TIPO "C") or left open although what they
-- collect is now settled, paid or repurchased ("A"), with the reason, kept until the program tells the user
-- and deletes them. A rolled-back action takes its rows with it.
CREATE GLOBAL TEMPORARY TABLE TBL_BOLETO_AVISO (
  CHBOLETO  INTEGER NOT NULL,
  TIPO      CHAR(1) NOT NULL,
  MOTIVO    VARCHAR(300),
  CONSTRAINT PK_TBL_BOLETO_AVISO PRIMARY KEY (CHBOLETO)
) ON COMMIT PRESERVE ROWS;

-- A cancelled slip is never marked printed, and settled only with what the bank received.
CREATE EXCEPTION EX_BOLETO_CANCELADO
  'Este boleto está cancelado: não pode ser impresso e só é baixado com a data e o valor recebidos pelo banco.';

-- An order's or a sale's money is on one live slip: its whole document's or its installments', never both.
CREATE EXCEPTION EX_BOLETO_DUPLICADO
  'Já existe um boleto não cancelado que cobra este mesmo dinheiro: nada foi gravado.';

-- Installments a slip collects (key assigned by the database; CHMOVIMENTO has no foreign key).
CREATE TABLE TBL_ITENS_BOLETO (
  CODIGO       INTEGER NOT NULL,
  CHBOLETO     INTEGER NOT NULL,
  CHMOVIMENTO  INTEGER,
  VALOR        NUMERIC(15,2),
  CONSTRAINT PK_TBL_ITENS_BOLETO PRIMARY KEY (CODIGO)
);

-- Factoring: the settings row, contracts with their running account, borderôs with their titles,
-- payment forms and title history. CHCOD_MOVIMENTO holds the movement group the movement editor
-- writes back (origins 10 to 13; no foreign key). Rates the program treats as floating point are
-- DOUBLE PRECISION; the money a title and a borderô are worth is kept by triggers.
CREATE GENERATOR GEN_COD_CONTRATO_FAC;
CREATE GENERATOR GEN_COD_CONTRATO_FAC_ITENS;
CREATE GENERATOR GEN_COD_BORDERO;
CREATE GENERATOR GEN_COD_BORDERO_ITENS;
CREATE GENERATOR GEN_COD_BORDERO_FORMASPAG;
CREATE GENERATOR GEN_COD_BORDERO_ITENS_HIST;

-- Single row (CODIGO 1); the settings window requires most columns before its own save.
CREATE TABLE TBL_CONFIG_FAC (
  CODIGO                      INTEGER NOT NULL,
  CHCONTRATADA                INTEGER,
  CHCONTRATADA_REP1           INTEGER,
  CHCONTRATADA_REP2           INTEGER,
  CHCONTRATADA_REP3           INTEGER,
  TX_COMPRA                   NUMERIC(15,2),
  QTD_DIAS_VALIDADE_CONTRATO  INTEGER,
  TX_ADVALOREM                NUMERIC(15,2),
  TX_ISS                      NUMERIC(15,2),
  TX_CONSULTASERASA           NUMERIC(15,2),
  QTD_DIAS_COMP_CHEQUE        INTEGER,
  TX_IOF                      DOUBLE PRECISION,
  TX_IOF_ADIC                 DOUBLE PRECISION,
  TX_IOF_PF                   DOUBLE PRECISION,
  TX_IOF_ADIC_PF              DOUBLE PRECISION,
  TX_IOF_PJ_SIMPLES           DOUBLE PRECISION,
  TX_IOF_ADIC_PJ_SIMPLES      DOUBLE PRECISION,
  TX_IOF_PRODUTOR_RURAL       DOUBLE PRECISION,
  TX_IOF_ADIC_PRODUTOR_RURAL  DOUBLE PRECISION,
  PRAZO_NOTIFICACAO_HORAS     INTEGER,
  MULTA_DEVOLUCAO             NUMERIC(15,2),
  JUROS_MORATORIOS            NUMERIC(15,2),
  PRAZO_RECOMPRATITULOS_HORAS INTEGER,
  TX_ADVALOREM_INFERIOR       NUMERIC(15,2),
  TX_ADVALOREM_SUPERIOR       NUMERIC(15,2),
  VL_CONTRATO                 NUMERIC(15,2),
  TIPO_JUROS                  CHAR(1),
  CONSTRAINT PK_TBL_CONFIG_FAC PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_CONTRATO_FAC (
  CODIGO                      INTEGER NOT NULL,
  DT_CADASTRO                 DATE NOT NULL,
  DT_VALIDADE                 DATE NOT NULL,
  CHCONTRATANTE               INTEGER NOT NULL,
  CHCONTRATANTE_REP1          INTEGER NOT NULL,
  CHCONTRATANTE_REP2          INTEGER,
  CHCONTRATANTE_REP3          INTEGER,
  CHCONTRATANTE_REP4          INTEGER,
  CHCONTRATANTE_REP5          INTEGER,
  CH_FIADOR1                  INTEGER,
  CH_FIADOR2                  INTEGER,
  TX_COMPRA                   NUMERIC(15,2) NOT NULL,
  VL_LIMITE_CREDITO           NUMERIC(15,2) NOT NULL,
  OBS                         BLOB SUB_TYPE TEXT,
  TIPO_JUROS                  CHAR(1) NOT NULL,
  PRAZO_NOTIFICACAO_HORAS     INTEGER NOT NULL,
  PRAZO_RECOMPRATITULOS_HORAS INTEGER NOT NULL,
  QTD_DIAS_COMP_CHEQUE        INTEGER NOT NULL,
  MULTA_DEVOLUCAO             NUMERIC(15,2) NOT NULL,
  JUROS_MORATORIOS            NUMERIC(15,2) NOT NULL,
  VL_CONTRATO                 NUMERIC(15,2) NOT NULL,
  TX_ADVALOREM_INFERIOR       NUMERIC(15,2) NOT NULL,
  TX_ADVALOREM_SUPERIOR       NUMERIC(15,2) NOT NULL,
  CONSTRAINT PK_TBL_CONTRATO_FAC PRIMARY KEY (CODIGO)
);

-- The contract's running account. PAG "N" at insert; PAG and DATAPAG are written by the movement
-- editor. CHBORDERO is the borderô that consumed the item.
CREATE TABLE TBL_CONTRATO_FAC_ITENS (
  CODIGO           INTEGER NOT NULL,
  DT_CADASTRO      DATE NOT NULL,
  DT_VENCIMENTO    DATE NOT NULL,
  DATAPAG          DATE,
  OBS              BLOB SUB_TYPE TEXT,
  TIPO_RD          CHAR(1) NOT NULL,
  VL_TOTAL         NUMERIC(15,2) NOT NULL,
  DESCRICAO        VARCHAR(300) NOT NULL,
  CHCONTRATO_FAC   INTEGER,
  CHCHEQUE         INTEGER,
  CHBORDERO        INTEGER,
  CHCOD_MOVIMENTO  INTEGER,
  PAG              CHAR(1),
  TRIBUTADO        CHAR(1) NOT NULL,
  CHBORDEROITENS   INTEGER,
  CONSTRAINT PK_TBL_CONTRATO_FAC_ITENS PRIMARY KEY (CODIGO)
);

-- The VL_ columns are kept from the borderô's titles and consumed contract items.
CREATE TABLE TBL_BORDERO (
  CODIGO                         INTEGER NOT NULL,
  CHCONTRATO_FAC                 INTEGER,
  CARTEIRA                       CHAR(1) NOT NULL,
  DT_CADASTRO                    DATE NOT NULL,
  DT_BASE                        DATE NOT NULL,
  TX_COMPRA_MES                  NUMERIC(15,2) NOT NULL,
  TIPO_JUROS                     CHAR(1) NOT NULL,
  TX_ADVALOREM                   NUMERIC(15,2) NOT NULL,
  QTD_DIAS_FLT                   INTEGER NOT NULL,
  TX_IOF                         DOUBLE PRECISION NOT NULL,
  TX_IOF_ADIC                    DOUBLE PRECISION NOT NULL,
  VALIDADO                       CHAR(1) NOT NULL,
  NFSE_ENVIADA                   CHAR(1) NOT NULL,
  IOF_ENVIADO                    CHAR(1),
  NUM_NFSE                       INTEGER,
  OBS                            BLOB SUB_TYPE TEXT,
  STATUS                         CHAR(2),
  VL_ORIGINAL                    NUMERIC(15,2),
  VL_COMPRA                      NUMERIC(15,2),
  VL_ORI_COMPRA                  NUMERIC(15,2),
  VL_ADVALOREM                   NUMERIC(15,2),
  VL_IOF                         NUMERIC(15,2),
  VL_DESPESAS                    NUMERIC(15,2),
  VL_DESC                        NUMERIC(15,2),
  VL_ACRESCIMO                   NUMERIC(15,2),
  VL_LIQUIDO                     NUMERIC(15,2),
  VL_DIFERENCA                   NUMERIC(15,2),
  VL_BASE_PIS_COFINS             NUMERIC(15,2),
  VL_DEBITOS_GERAL               NUMERIC(15,2),
  VL_CREDITOS_GERAL              NUMERIC(15,2),
  VL_DEBITOS_GERAL_JATRIBUTADO   NUMERIC(15,2),
  VL_CREDITOS_GERAL_JATRIBUTADO  NUMERIC(15,2),
  VL_RECOMPRA                    NUMERIC(15,2),
  VL_LIQUIDO_OPERACAO            NUMERIC(15,2),
  VL_LIQUIDO_LIBERADO            NUMERIC(15,2),
  VL_DIFERENCA_LIBERADO          NUMERIC(15,2),
  CONSTRAINT PK_TBL_BORDERO PRIMARY KEY (CODIGO)
);

-- A borderô's purchased titles: the program writes dates, days and TX_COMPRA_TOTAL; the money
-- from VL_COMPRA on is kept by the database. A title appears at most once in a borderô.
CREATE TABLE TBL_BORDERO_ITENS (
  CODIGO                      INTEGER NOT NULL,
  CHBORDERO                   INTEGER NOT NULL,
  CHCHEQUE                    INTEGER NOT NULL,
  CARTEIRA                    CHAR(1),
  DT_VENCIMENTO               DATE,
  DT_VENC_ORI                 DATE,
  DT_BASE                     DATE,
  DT_PREVBAIXA                DATE,
  QTD_DIAS_FLT                INTEGER,
  QTD_DIAS                    INTEGER,
  QTD_DIAS_TOTAL              INTEGER,
  TIPO_JUROS                  CHAR(1),
  TX_COMPRA_MES               NUMERIC(15,2),
  TX_COMPRA_TOTAL             DOUBLE PRECISION,
  TX_IOF                      DOUBLE PRECISION,
  TX_IOF_ADIC                 DOUBLE PRECISION,
  TX_ADVALOREM                NUMERIC(15,2),
  VL_ORIGINAL                 NUMERIC(15,2),
  VL_DESPESAS                 NUMERIC(15,2),
  VL_DESC                     NUMERIC(15,2),
  VL_ACRESCIMO                NUMERIC(15,2),
  VL_COMPRA                   NUMERIC(15,2),
  VL_ORI_COMPRA               NUMERIC(15,2),
  VL_IOF                      NUMERIC(15,2),
  VL_ADVALOREM                NUMERIC(15,2),
  VL_LIQUIDO                  NUMERIC(15,2),
  VL_DIFERENCA                NUMERIC(15,2),
  VL_BASE_PIS_COFINS          NUMERIC(15,2),
  STATUS_CALC                 CHAR(1),
  CHCOD_MOVIMENTO             INTEGER,
  OBS                         BLOB SUB_TYPE TEXT,
  COBRANCA_CLIENTE_TIPO       CHAR(2),
  COBRANCA_CLIENTE_REALIZADA  CHAR(1),
  RASTREIOCORREIOS            VARCHAR(30),
  DT_ENV_CORREIOS             DATE,
  DT_REC_CORREIOS             DATE,
  DT_RET_CORREIOS             DATE,
  CHCODIGOITEM_PARCELA        INTEGER,
  LOCAL_NF                    VARCHAR(700),
  LOCAL_DUP                   VARCHAR(700),
  CONSTRAINT PK_TBL_BORDERO_ITENS PRIMARY KEY (CODIGO),
  CONSTRAINT UQ_TBL_BORDERO_ITENS_CHEQUE UNIQUE (CHBORDERO, CHCHEQUE)
);

-- A title is held by one borderô at a time, and one bought and settled is not bought again (the trigger
-- names the title and the borderô that holds it).
CREATE EXCEPTION EX_TITULO_EM_BORDERO
  'Este título já está em outro borderô: só pode ser comprado de novo depois de recomprado pelo cliente.';

-- PAG "N" at insert; PAG and DATAPAG are written by the movement editor.
CREATE TABLE TBL_BORDERO_FORMASPAG (
  CODIGO           INTEGER NOT NULL,
  CHBORDERO        INTEGER NOT NULL,
  VALOR            NUMERIC(15,2) NOT NULL,
  DT_VENCIMENTO    DATE NOT NULL,
  CHCONTASFIN      INTEGER NOT NULL,
  PAG              CHAR(1),
  DATAPAG          DATE,
  CHCOD_MOVIMENTO  INTEGER,
  OBS              BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_TBL_BORDERO_FORMASPAG PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_BORDERO_ITENS_HIST (
  CODIGO             INTEGER NOT NULL,
  DT_HISTORICO       DATE,
  CHBORDEROITENS     INTEGER NOT NULL,
  TIPO_ORIGEM        VARCHAR(15),
  OBSERVACAO         VARCHAR(300),
  DT_NOVA_VENC       DATE,
  DT_NOVA_PREVBAIXA  DATE,
  VL_COBRANCA        DOUBLE PRECISION,
  CONSTRAINT PK_TBL_BORDERO_ITENS_HIST PRIMARY KEY (CODIGO)
);

COMMIT;
