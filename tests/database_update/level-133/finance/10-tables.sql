-- finance: holiday calendar (menu switched off, the holiday test reads TBL_FERIADO_DATA),
-- payment conditions, financial groups and chart of accounts, invoice types, financial accounts,
-- movements, titles, receipts, cheques in custody, the daily cash book and the batch settlement.

CREATE GENERATOR GEN_COD_FERIADO_ANO;
CREATE GENERATOR GEN_COD_FERIADO_DATA;

CREATE TABLE TBL_FERIADO_ANO (
  CODIGO  INTEGER NOT NULL,
  ANO     INTEGER,
  CONSTRAINT PK_TBL_FERIADO_ANO PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_FERIADO_DATA (
  CODIGO        INTEGER NOT NULL,
  CHFERIADOANO  INTEGER,
  DATA          DATE,
  DESCRICAO     VARCHAR(100),
  CONSTRAINT PK_TBL_FERIADO_DATA PRIMARY KEY (CODIGO)
);

CREATE GENERATOR COD_CONDPAG;
CREATE GENERATOR COD_ITENS_CONDPAG;
CREATE GENERATOR GEN_COD_GRUPO_RD;
CREATE GENERATOR COD_CONTA;
CREATE GENERATOR GEN_COD_TIPO_FATURA;
CREATE GENERATOR COD_CONTAS_FIN;
CREATE GENERATOR GEN_COD_MOVIMENTO;

-- Payment conditions and their terms. Conditions 1 to 10 are system rows (1 at sight,
-- 10 courtesy). TIPO: N none, A interest added, D discount.
CREATE TABLE TBL_CONDPAG (
  CODIGO     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(50) NOT NULL,
  TIPO       CHAR(1),
  CONSTRAINT PK_TBL_CONDPAG PRIMARY KEY (CODIGO)
);

-- PRAZO: days after billing; PERCENTUAL: share of the value.
CREATE TABLE TBL_ITENS_CONDPAG (
  CODIGO           INTEGER NOT NULL,
  PRAZO            SMALLINT NOT NULL,
  PERCENTUAL       NUMERIC(15,2) NOT NULL,
  CHCONDPAG        INTEGER NOT NULL,
  JUROS_PORC       NUMERIC(15,2),
  JUROS_PORC_DESC  NUMERIC(15,2),
  CONSTRAINT PK_TBL_ITENS_CONDPAG PRIMARY KEY (CODIGO)
);

-- Financial groups (TIPO: C revenue, D expense, I investment; TIPO_DESPESA: F fixed, V variable)
-- and the chart of accounts (an entry's kind is its group's TIPO).
CREATE TABLE TBL_GRUPO_RD (
  COD_GRUPO_RD  INTEGER NOT NULL,
  DESCRICAO     VARCHAR(30) NOT NULL,
  TIPO          CHAR(1) NOT NULL,
  TIPO_DESPESA  CHAR(1),
  CONSTRAINT PK_TBL_GRUPO_RD PRIMARY KEY (COD_GRUPO_RD)
);

CREATE TABLE TBL_CONTAS (
  COD_CONTA        INTEGER NOT NULL,
  DESCRICAO        VARCHAR(30) NOT NULL,
  CH_COD_GRUPO_RD  INTEGER NOT NULL,
  CONSTRAINT PK_TBL_CONTAS PRIMARY KEY (COD_CONTA)
);

-- Invoice types.
CREATE TABLE TBL_TIPO_FATURA (
  COD_TIPO_FATURA  INTEGER NOT NULL,
  DESCRICAO        VARCHAR(50) NOT NULL,
  FATURA_ABRV      VARCHAR(10),
  CONSTRAINT PK_TBL_TIPO_FATURA PRIMARY KEY (COD_TIPO_FATURA)
);

-- Financial accounts (banks, cash box). SALDO is kept from the account's settled live movements.
CREATE TABLE TBL_CONTAS_FIN (
  COD_CONTAS_FIN  INTEGER NOT NULL,
  DESCRICAO       VARCHAR(50) NOT NULL,
  OUTROS          VARCHAR(50),
  NUM_AGENCIA     VARCHAR(15),
  NUM_CONTA       VARCHAR(15),
  SALDO           NUMERIC(15,2),
  CONSTRAINT PK_TBL_CONTAS_FIN PRIMARY KEY (COD_CONTAS_FIN)
);

-- Financial movements, one row per installment. TIPO_DC: C receivable, D payable, I investment.
-- CH_MOV_PARC1 is the group key (the first installment's COD_MOVIMENTO). The origin keys carry
-- no foreign key. Soft delete: EXCLUSAO "S".
-- VALOR_TOTAL is kept from the installment's live items (TBL_ITENS_MOV), and a change of what a
-- movement adds to its account moves the balance of the accounts involved.
-- CH_MOV_TRANSFERENCIA: on each movement of a transfer between accounts, the other one's code.
-- CH_CONDPAG_GERACAO: on an installment after the first written by splitting installment 1 over a
-- payment condition, that condition's code; empty on every other row (no foreign key).
-- VALOR_GERACAO, TOTAL_GERACAO: on installment 1, the value its group's installments were last
-- generated from (a document's hand-off, a split over a condition, the split given back) and what they
-- added up to then; empty on groups made before they were kept.
CREATE TABLE TBL_MOVIMENTO (
  COD_MOVIMENTO            INTEGER NOT NULL,
  NUM_DOC                  VARCHAR(30),
  HISTORICO                VARCHAR(800),
  TIPO_DC                  CHAR(1) NOT NULL,
  PARCELA                  SMALLINT,
  CH_MOV_PARC1             INTEGER,
  DT_FATURAMENTO           DATE,
  DT_VENCIMENTO            DATE,
  DT_CADASTRO              DATE,
  DT_BAIXA                 DATE,
  BAIXA                    CHAR(1),
  CUSTODIA                 CHAR(1),
  DT_CUSTODIA              DATE,
  CH_COD_CONTA_FIN         INTEGER,
  CH_COD_CONTATO           INTEGER NOT NULL,
  CH_COD_TIPO_FATURA       INTEGER NOT NULL,
  CH_COD_USUARIO           INTEGER,
  CH_COD_CONDPAG           INTEGER,
  ORIGEM                   SMALLINT,
  CH_ORIGEM                INTEGER,
  ORIGEM_SEC               SMALLINT,
  CH_ORIGEM_SEC            INTEGER,
  TRANSFERENCIA            CHAR(1),
  CH_MOV_TRANSFERENCIA     INTEGER,
  CH_CONDPAG_GERACAO       INTEGER,
  EXCLUSAO                 CHAR(1),
  DT_EXCLUSAO              TIMESTAMP,
  CH_COD_USUARIO_EXCLUSAO  INTEGER,
  VALOR_TOTAL              NUMERIC(15,2),
  VALOR_GERACAO            NUMERIC(15,2),
  TOTAL_GERACAO            NUMERIC(15,2),
  CONSTRAINT PK_TBL_MOVIMENTO PRIMARY KEY (COD_MOVIMENTO)
);

-- Items of an installment over the chart of accounts (one per account per installment). Soft
-- delete: EXCLUSAO "S".
CREATE GENERATOR GEN_COD_ITENS_MOV;

CREATE TABLE TBL_ITENS_MOV (
  COD_ITENS_MOV            INTEGER NOT NULL,
  VALOR                    NUMERIC(15,2) NOT NULL,
  TIPO                     VARCHAR(50),
  CH_COD_CONTA             INTEGER NOT NULL,
  CH_COD_MOVIMENTO         INTEGER NOT NULL,
  EXCLUSAO                 CHAR(1),
  DT_EXCLUSAO              TIMESTAMP,
  CH_COD_USUARIO_EXCLUSAO  INTEGER,
  CONSTRAINT PK_TBL_ITENS_MOV PRIMARY KEY (COD_ITENS_MOV)
);

-- Change log of item values, one row per change of an item's VALOR, written by the item trigger
-- (the newest row has the highest key). COD_ITENS_MOV is the log row's own key,
-- COD_ITENS_MOV_EXCLUIDO the item; the item editor fills TIPO and the user. No foreign keys.
CREATE GENERATOR GEN_COD_ITENS_MOV_BACKUP;

CREATE TABLE TBL_ITENS_MOV_BACKUP (
  COD_ITENS_MOV            INTEGER NOT NULL,
  VALOR                    NUMERIC(15,2),
  VALOR_ANTERIOR           NUMERIC(15,2),
  CH_COD_CONTA             INTEGER,
  CH_COD_MOVIMENTO         INTEGER,
  COD_ITENS_MOV_EXCLUIDO   INTEGER,
  DT_EXCLUSAO              TIMESTAMP,
  CH_COD_USUARIO_EXCLUSAO  INTEGER,
  TIPO                     VARCHAR(40),
  CONSTRAINT PK_TBL_ITENS_MOV_BACKUP PRIMARY KEY (COD_ITENS_MOV)
);

-- Trade bills (DUPLICATA_NOTAPROM "D") and promissory notes ("N"), made by hand or from a movement, a
-- sale or a service order (ORIGEM_GERAL, CH_ORIGEM).
CREATE GENERATOR GEN_COD_DUPLICATA;

CREATE TABLE TBL_DUPLICATAS (
  CODIGO              INTEGER NOT NULL,
  PARCELA             INTEGER,
  DT_EMISSAO          DATE,
  VALOR               NUMERIC(15,2) NOT NULL,
  DESCONTO            NUMERIC(15,2),
  DT_PAG_ATE          DATE,
  DESCRICAO           VARCHAR(150),
  OBS                 VARCHAR(300),
  PRACA_PAGAMENTO     VARCHAR(100) NOT NULL,
  BAIXA               CHAR(1),
  DT_CADASTRO         DATE,
  DT_VENCIMENTO       DATE NOT NULL,
  CH_COD_CLIENTE      INTEGER NOT NULL,
  TIPO                CHAR(1),
  CH_ORIGEM           INTEGER,
  NF_FATURA_NUM       VARCHAR(20),
  NUM_ORDEM           VARCHAR(15),
  DUPLICATA_NOTAPROM  CHAR(1),
  PROTESTO            CHAR(1),
  TIPO_RD             CHAR(1),
  ORIGEM_GERAL        CHAR(1),
  DT_BAIXA            DATE,
  CH_COD_AVALISTA1    INTEGER,
  CH_COD_AVALISTA2    INTEGER,
  CHEMITENTE          INTEGER,
  TIPO_EMISSAO        CHAR(1),
  CONSTRAINT PK_TBL_DUPLICATAS PRIMARY KEY (CODIGO)
);

-- Receipts; at most one per document (ORIGEM_GERAL, CH_ORIGEM), checked by the program.
CREATE GENERATOR COD_RECIBO;

CREATE TABLE TBL_RECIBO (
  CODIGO        INTEGER NOT NULL,
  NUM_DOC       VARCHAR(20),
  DATA          DATE NOT NULL,
  DATA_VENC     DATE,
  CHCLIENTE     INTEGER NOT NULL,
  ORIGEM        VARCHAR(20),
  VALOR         NUMERIC(15,2) NOT NULL,
  DESCRICAO     VARCHAR(200),
  TIPO          CHAR(1) NOT NULL,
  CH_ORIGEM     INTEGER,
  ORIGEM_GERAL  CHAR(1),
  CONSTRAINT PK_TBL_RECIBO PRIMARY KEY (CODIGO)
);

-- Cheques and trade bills in custody (TIPO: C received, D issued; CARTEIRA: C cheque, D trade bill).
-- CHMOVIMENTO is the installment the title pays and CHORIGEM the document behind it: no foreign keys.
CREATE GENERATOR COD_CHEQUE;

CREATE TABLE TBL_CHEQUE (
  CODIGO            INTEGER NOT NULL,
  NUMERO            VARCHAR(10) NOT NULL,
  BANCO             VARCHAR(15) NOT NULL,
  DTVENCIMENTO      DATE NOT NULL,
  DTPREVISTA        DATE NOT NULL,
  DTBAIXA           DATE,
  VALOR             NUMERIC(15,2) NOT NULL,
  TIPO              CHAR(1) NOT NULL,
  CARTEIRA          CHAR(1) NOT NULL,
  SITUACAO          VARCHAR(2),
  STATUS            VARCHAR(2),
  SEMFUNDO          VARCHAR(2),
  DESCRICAO_STATUS  VARCHAR(500),
  NUMERO_NF         VARCHAR(10),
  OBSERVACAO        VARCHAR(200),
  CHCLIENTE         INTEGER NOT NULL,
  CHEMITENTE        INTEGER NOT NULL,
  ORIGEM            SMALLINT,
  CHORIGEM          INTEGER,
  CHMOVIMENTO       INTEGER,
  CONSTRAINT PK_TBL_CHEQUE PRIMARY KEY (CODIGO)
);

-- A title's history, one row per state it took; written by the database.
CREATE GENERATOR GEN_COD_CHEQUE_HIST;

CREATE TABLE TBL_CHEQUE_HIST (
  CODIGO         INTEGER NOT NULL,
  CHCHEQUE       INTEGER NOT NULL,
  DT_CADASTRO    DATE,
  HORA_CADASTRO  TIME,
  DESCRICAO      VARCHAR(500),
  SITUACAO       VARCHAR(2),
  STATUS         VARCHAR(2),
  SEMFUNDO       VARCHAR(2),
  CONSTRAINT PK_TBL_CHEQUE_HIST PRIMARY KEY (CODIGO)
);

-- Daily cash book, one sheet per day, in floating point as the program treats it. The sheet's
-- opening balance and day totals are kept; its balance SALDOANTERIOR + ENTRADADIA + SAIDADIA is not
-- stored. Lines: TIPO C in (VALOR positive), D out (VALOR negative).
CREATE GENERATOR COD_MOVCAIXA;

CREATE TABLE TBL_CAIXA (
  DATA           DATE NOT NULL,
  SALDOANTERIOR  DOUBLE PRECISION,
  ENTRADADIA     DOUBLE PRECISION,
  SAIDADIA       DOUBLE PRECISION,
  CONSTRAINT PK_TBL_CAIXA PRIMARY KEY (DATA)
);

CREATE TABLE TBL_MOVCAIXA (
  CODIGO     INTEGER NOT NULL,
  CHDATA     DATE NOT NULL,
  DESCRICAO  VARCHAR(45) NOT NULL,
  TIPO       CHAR(1) NOT NULL,
  VALOR      DOUBLE PRECISION NOT NULL,
  CONSTRAINT PK_TBL_MOVCAIXA PRIMARY KEY (CODIGO)
);

-- Work list of the batch settlement of service orders: the order's plate, customer, total and paid
-- state are filled by the database.
CREATE GENERATOR COD_BAIXA;

CREATE TABLE TBL_BAIXA (
  CODIGO   INTEGER NOT NULL,
  CHOS     INTEGER,
  PLACA    VARCHAR(8),
  TOTAL    DOUBLE PRECISION,
  PAG      CHAR(1),
  CLIENTE  VARCHAR(55),
  CONSTRAINT PK_TBL_BAIXA PRIMARY KEY (CODIGO)
);

CREATE EXCEPTION EX_OS_INEXISTENTE
  'O.S. não encontrada!';
CREATE EXCEPTION EX_BANCO_PADRAO
  'Não existe conta bancária padrão configurada para a baixa!';
CREATE EXCEPTION EX_OS_SEM_MOVIMENTO
  'A O.S. não tem movimentação financeira!';
-- A deleted installment holds no money: settling it would leave the payment in no account.
CREATE EXCEPTION EX_MOVIMENTO_EXCLUIDO
  'Este movimento foi excluído e não pode ser baixado.';

COMMIT;
