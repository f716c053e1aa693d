-- service_orders: service orders with their part and service lines, budgets with theirs.

CREATE GENERATOR COD_OS;
CREATE GENERATOR COD_PECA_OS;
CREATE GENERATOR COD_SERV_OS;
CREATE GENERATOR COD_ORCAMENTO;
CREATE GENERATOR COD_PECA_OR;
CREATE GENERATOR COD_SERV_OR;

-- Service orders. DATAOUT set = order closed; PAG = received. CHCOD_MOVIMENTO, CHNF_2,
-- NFEDEL_CODIGO and NFEDEL_NNF_B08 carry no foreign key.
-- The totals block is kept by the triggers here: the line sums, VLTOTALCOMISSAO from the service
-- lines' commissions and the VL_COMISSAO_*_VEND sums from the seller rows.
CREATE TABLE TBL_OS (
  CODIGO                  INTEGER NOT NULL,
  -- header
  OSANTIGO                VARCHAR(7),
  CHCLIENTE               INTEGER NOT NULL,
  CHVEICULO               INTEGER NOT NULL,
  KM                      VARCHAR(9),
  CHMECANICO              INTEGER,
  DATAIN                  DATE,
  HORAIN                  TIME,
  DATA_PREV               DATE,
  HORA_PREV               TIME,
  DT_TERMINO              DATE,
  HR_TERMINO              TIME,
  DATAOUT                 DATE,
  HORAOUT                 TIME,
  DT_FATURAMENTO          DATE,
  DT_CADASTRO             DATE,
  CHUSUARIO               INTEGER,
  OBS                     VARCHAR(300),
  OBS_LONGA               BLOB SUB_TYPE TEXT,
  DEFEITO_ENCONTRADO      BLOB SUB_TYPE TEXT,
  SOLUCAO_DEFEITO         BLOB SUB_TYPE TEXT,
  AGRUPA_SERV_MEC         CHAR(1),
  CHCONDPAG               INTEGER NOT NULL,
  CHVENDEDOR              INTEGER,
  QTD_IMPRESSAO           SMALLINT,
  TIPOPAG                 CHAR(1),
  TIPO_SAIDA              CHAR(1),
  PERC_ISS                NUMERIC(15,2),
  -- state
  CORTESIA                CHAR(1),
  PAG                     CHAR(1) NOT NULL,
  DATAPAG                 DATE,
  CANCELADA               CHAR(1) NOT NULL,
  CHCOD_MOVIMENTO         INTEGER,
  CHNF_2                  INTEGER,
  NFEDEL_CODIGO           INTEGER,
  NFEDEL_NNF_B08          INTEGER,
  -- final discount held by the program
  DESCONTO                NUMERIC(15,2),
  TIPO_DESC               CHAR(1),
  VL_DESC                 NUMERIC(15,2),
  PERC_DESC               NUMERIC(15,2),
  -- totals
  VLPECA                  NUMERIC(15,2),
  VL_DESC_PECA            NUMERIC(15,2),
  VLCOM_DESC_PROD         NUMERIC(15,2),
  VL_FRETE                NUMERIC(15,2),
  VL_SEGURO               NUMERIC(15,2),
  VL_OUTRASDESPESAS       NUMERIC(15,2),
  VLTOTAL_PROD            NUMERIC(15,2),
  VLSERVICO               NUMERIC(15,2),
  VL_DESC_SERV            NUMERIC(15,2),
  VLCOM_DESC_SERV         NUMERIC(15,2),
  VLTOTAL_SERV            NUMERIC(15,2),
  VLTOTAL                 NUMERIC(15,2),
  VLTOTALCUSTO            NUMERIC(15,2),
  VLTOTALCOMISSAO         NUMERIC(15,2),
  VL_COMISSAO_PROD_VEND   NUMERIC(15,2),
  VL_COMISSAO_SERV_VEND   NUMERIC(15,2),
  VL_COMISSAO_TOTAL_VEND  NUMERIC(15,2),
  CONSTRAINT PK_TBL_OS PRIMARY KEY (CODIGO)
);

-- Part lines of a service order (line amounts kept here).
CREATE TABLE TBL_PECA (
  CODIGO             INTEGER NOT NULL,
  CHOS               INTEGER NOT NULL,
  CHPRODUTO          INTEGER NOT NULL,
  QTD                NUMERIC(15,2),
  PRECO              NUMERIC(15,2),
  VL_DESC            NUMERIC(15,2),
  VL_FRETE           NUMERIC(15,2),
  VL_SEGURO          NUMERIC(15,2),
  VL_OUTRASDESPESAS  NUMERIC(15,2),
  COMPRIMENTO        NUMERIC(15,3),
  LARGURA            NUMERIC(15,3),
  ALTURA             NUMERIC(15,3),
  CONF               CHAR(1),
  INFADPROD          VARCHAR(500),
  QTD_DESC           VARCHAR(15),
  DESCRICAO_OLD      VARCHAR(55),
  TIPO_DESC          CHAR(1),
  PRECO_CUSTO        NUMERIC(15,2),
  DT_INCLUSAO        DATE,
  DT_ALTERACAO       DATE,
  VLSEM_DESC         NUMERIC(15,2),
  PERC_DESC          NUMERIC(15,2),
  VLCOM_DESC         NUMERIC(15,2),
  VLTOTAL            NUMERIC(15,2),
  VLTOTALCUSTO       NUMERIC(15,2),
  CONSTRAINT PK_TBL_PECA PRIMARY KEY (CODIGO)
);

-- Service lines of a service order (line amounts kept here; VLCOMISSAO is kept from the
-- line's commission rows in TBL_SERVFUNC).
CREATE TABLE TBL_SERVICO (
  CODIGO         INTEGER NOT NULL,
  CHOS           INTEGER NOT NULL,
  CHSERVICOP     INTEGER NOT NULL,
  QTD            NUMERIC(15,2),
  PRECO          NUMERIC(15,2),
  VL_DESC        NUMERIC(15,2),
  OK             CHAR(1),
  DT_INICIO      DATE,
  HR_INICIO      TIME,
  DT_PREVISTA    DATE,
  HR_PREVISTA    TIME,
  DT_FIM         DATE,
  HR_FIM         TIME,
  OBS            BLOB SUB_TYPE TEXT,
  DESCRICAO_OLD  VARCHAR(55),
  QTD_DESC       VARCHAR(15),
  DT_INCLUSAO    DATE,
  CHMECANICO     INTEGER,
  PERC_COMISSAO  NUMERIC(15,2),
  PR_MEC         NUMERIC(15,2),
  VLSEM_DESC     NUMERIC(15,2),
  PERC_DESC      NUMERIC(15,2),
  VLCOM_DESC     NUMERIC(15,2),
  VLTOTAL        NUMERIC(15,2),
  VLCOMISSAO     NUMERIC(15,2),
  CONSTRAINT PK_TBL_SERVICO PRIMARY KEY (CODIGO)
);

-- Budgets. VIROU_OS: converted (CHOS: the order of the last conversion, no foreign key).
-- The totals block is kept from the budget's lines (triggers here).
CREATE TABLE TBL_ORCAMENTO (
  CODIGO             INTEGER NOT NULL,
  DESCRICAO          VARCHAR(50),
  DATA               DATE NOT NULL,
  CHCLIENTE          INTEGER NOT NULL,
  CHVEICULO          INTEGER NOT NULL,
  VALIDADE           DATE,
  OBSERVACAO         BLOB SUB_TYPE TEXT,
  CHCONDPAG          INTEGER NOT NULL,
  CH_COD_VENDEDOR    INTEGER,
  QTD_IMPRESSAO      SMALLINT,
  KM                 VARCHAR(7),
  VIROU_OS           CHAR(1),
  CHOS               INTEGER,
  CORTESIA           CHAR(1),
  VL_DESC            NUMERIC(15,2),
  PERC_DESC          NUMERIC(15,2),
  VL_DESC_FINAL      NUMERIC(15,2),
  PERC_ISS           NUMERIC(15,2),
  TIPO_DESC          CHAR(1),
  TIPO_SAIDA         CHAR(1),
  CHUSUARIO          INTEGER,
  -- totals
  VLPECA             NUMERIC(15,2),
  VL_DESC_PECA       NUMERIC(15,2),
  VLCOM_DESC_PROD    NUMERIC(15,2),
  VL_FRETE           NUMERIC(15,2),
  VL_SEGURO          NUMERIC(15,2),
  VL_OUTRASDESPESAS  NUMERIC(15,2),
  VLTOTAL_PROD       NUMERIC(15,2),
  VLSERVICO          NUMERIC(15,2),
  VL_DESC_SERV       NUMERIC(15,2),
  VLCOM_DESC_SERV    NUMERIC(15,2),
  VLTOTAL_SERV       NUMERIC(15,2),
  VLTOTAL            NUMERIC(15,2),
  VLTOTALCUSTO       NUMERIC(15,2),
  CONSTRAINT PK_TBL_ORCAMENTO PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_PECA_OR (
  CODIGO             INTEGER NOT NULL,
  CHORCAMENTO        INTEGER NOT NULL,
  CHPRODUTO          INTEGER NOT NULL,
  QTD                NUMERIC(15,2),
  PRECO              NUMERIC(15,2),
  VL_DESC            NUMERIC(15,2),
  QTD_DESC           VARCHAR(15),
  COMPRIMENTO        NUMERIC(15,3),
  LARGURA            NUMERIC(15,3),
  ALTURA             NUMERIC(15,3),
  VL_FRETE           NUMERIC(15,2),
  VL_SEGURO          NUMERIC(15,2),
  VL_OUTRASDESPESAS  NUMERIC(15,2),
  INFADPROD          VARCHAR(500),
  PRECO_CUSTO        NUMERIC(15,2),
  TIPO_DESC          CHAR(1),
  DESCRICAO_OLD      VARCHAR(55),
  VLSEM_DESC         NUMERIC(15,2),
  PERC_DESC          NUMERIC(15,2),
  VLCOM_DESC         NUMERIC(15,2),
  VLTOTAL            NUMERIC(15,2),
  VLTOTALCUSTO       NUMERIC(15,2),
  CONSTRAINT PK_TBL_PECA_OR PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_SERVICO_OR (
  CODIGO         INTEGER NOT NULL,
  CHORCAMENTO    INTEGER NOT NULL,
  CHSERVICOP     INTEGER NOT NULL,
  QTD_DESC       VARCHAR(15),
  QTD            NUMERIC(15,2),
  PRECO          NUMERIC(15,2),
  VL_DESC        NUMERIC(15,2),
  TIPO_DESC      CHAR(1),
  DESCRICAO_OLD  VARCHAR(55),
  VLSEM_DESC     NUMERIC(15,2),
  PERC_DESC      NUMERIC(15,2),
  VLCOM_DESC     NUMERIC(15,2),
  VLTOTAL        NUMERIC(15,2),
  CONSTRAINT PK_TBL_SERVICO_OR PRIMARY KEY (CODIGO)
);

-- Vehicle check list of a service order: at most one per order. Tyres "O", "B", "M", "R" or empty;
-- COMBUSTIVEL "0", "25", "50", "75", "100"; accessories "S"/"N".
CREATE GENERATOR GEN_COD_CHECAGEM;

CREATE TABLE TBL_CHECAGEM (
  COD_CHECAGEM         INTEGER NOT NULL,
  CH_COD_OS            INTEGER NOT NULL,
  LD_DIREITO           VARCHAR(200),
  LD_ESQUERDO          VARCHAR(200),
  DIANTEIRA            VARCHAR(200),
  TRASEIRA             VARCHAR(200),
  SUPERIOR             VARCHAR(200),
  INTERIOR             VARCHAR(200),
  PNEU_DIANTESQ        CHAR(1),
  PNEU_DIANTDIR        CHAR(1),
  PNEU_TRASESQ         CHAR(1),
  PNEU_TRASDIR         CHAR(1),
  PNEU_ESTEPE          CHAR(1),
  COMBUSTIVEL          VARCHAR(3),
  DOCUMENTOS           CHAR(1),
  CHAVERODA            CHAR(1),
  MACACO               CHAR(1),
  TAPETE               CHAR(1),
  TRIANGULO            CHAR(1),
  ANTENA               CHAR(1),
  SOM                  CHAR(1),
  CAIXASOM             CHAR(1),
  AMPLIFICADOR         CHAR(1),
  DISQUETEIRA          CHAR(1),
  MANUAL_C             CHAR(1),
  CALOTAS              CHAR(1),
  EXTINTOR             CHAR(1),
  OBS_ESTADO_VEICULO   BLOB SUB_TYPE TEXT,
  OBS_ACESSORIOS       BLOB SUB_TYPE TEXT,
  OBS_DEFEITOS         BLOB SUB_TYPE TEXT,
  CH_COD_MEC_VISTORIA  INTEGER,
  CHECK_ASSINADO       CHAR(1),
  CONSTRAINT PK_TBL_CHECAGEM PRIMARY KEY (COD_CHECAGEM),
  CONSTRAINT UK_TBL_CHECAGEM_OS UNIQUE (CH_COD_OS)
);

COMMIT;

-- Sellers of a service order (commission on parts and on services; CHCOMISSAOVEND: the payment
-- that settled the row).
CREATE GENERATOR GEN_COD_VENDEDORES_OS;

CREATE TABLE TBL_VENDEDORES_OS (
  CODIGO              INTEGER NOT NULL,
  CHOS                INTEGER NOT NULL,
  CHVENDEDOR          INTEGER NOT NULL,
  PERC_COMISSAO_PROD  NUMERIC(15,2),
  PERC_COMISSAO_SERV  NUMERIC(15,2),
  VLTOTAL_PROD        NUMERIC(15,2),
  VLTOTAL_SERV        NUMERIC(15,2),
  VL_COMISSAO_PROD    NUMERIC(15,2),
  VL_COMISSAO_SERV    NUMERIC(15,2),
  VL_COMISSAO         NUMERIC(15,2),
  CHCOMISSAOVEND      INTEGER,
  CONSTRAINT PK_TBL_VENDEDORES_OS PRIMARY KEY (CODIGO)
);

COMMIT;

-- A paid commission row (employee or seller) keeps what it was paid for.
CREATE EXCEPTION EX_COMISSAO_PAGA
  'Comissão já paga: não pode ser alterada nem excluída.';

-- A cancelled order or sale earns no commission: one whose commission sits in a payment not yet handed
-- on (no movement, not paid) is not cancelled (the trigger names the payment and how to free the row), and
-- a payment takes no row of a cancelled one.
CREATE EXCEPTION EX_COMISSAO_VINCULADA
  'A comissão deste documento está num pagamento de comissão e ele não pode ser cancelado!';
CREATE EXCEPTION EX_COMISSAO_CANCELADA
  'Um documento cancelado não tem comissão a pagar!';

-- Commissions a payment already handed on (its movement made, or paid) keeps as they were, told by the
-- program once the action that touched them is committed: the document was cancelled (TIPO "C") or its
-- value changed under the row ("V"). DOC_ORIGEM "V" sale, "O" order; PAGAMENTO_DE "V" salesperson
-- payment (TBL_COMISSAOVEND), "F" service payment (TBL_COMISSAOFUNC); PAGO "S" paid, "N" movement made;
-- VALOR the commission the payment holds of the document, BASE what it was computed on, BASE_NOVA the
-- document's (or service line's) value now. Kept until the program reads them; a rolled-back action takes
-- its rows with it.
CREATE GLOBAL TEMPORARY TABLE TBL_COMISSAO_AVISO (
  TIPO         CHAR(1) NOT NULL,
  DOC_ORIGEM   CHAR(1) NOT NULL,
  DOCUMENTO    INTEGER NOT NULL,
  PAGAMENTO_DE CHAR(1) NOT NULL,
  PAGAMENTO    INTEGER NOT NULL,
  PAGO         CHAR(1),
  VALOR        NUMERIC(15,2),
  BASE         NUMERIC(15,2),
  BASE_NOVA    NUMERIC(15,2),
  CONSTRAINT PK_TBL_COMISSAO_AVISO PRIMARY KEY (TIPO, DOC_ORIGEM, DOCUMENTO, PAGAMENTO_DE, PAGAMENTO)
) ON COMMIT PRESERVE ROWS;

-- A handed-off document's total changed while its movement group (GRUPO) was live, told by the program once
-- the action that changed it is committed, with what the group's installments must follow: DOC_ORIGEM "O"
-- order, "V" sale, "C" purchase, "E" goods entry or return; TOTAL_ANTES the total before the first change
-- since the last telling, TOTAL the total after the last. Kept until the program reads them; a rolled-back
-- action takes its rows with it.
CREATE GLOBAL TEMPORARY TABLE TBL_MOVIMENTO_AVISO (
  DOC_ORIGEM  CHAR(1) NOT NULL,
  DOCUMENTO   INTEGER NOT NULL,
  GRUPO       INTEGER NOT NULL,
  TOTAL_ANTES NUMERIC(15,2),
  TOTAL       NUMERIC(15,2),
  CONSTRAINT PK_TBL_MOVIMENTO_AVISO PRIMARY KEY (DOC_ORIGEM, DOCUMENTO)
) ON COMMIT PRESERVE ROWS;

-- Employee commission rows of a service line (CHCOMISSAOFUNC: the payment that settled the row; while
-- it is empty VL_SERVICO follows the line's VLTOTAL).
CREATE GENERATOR GEN_COD_SERVFUNC;

CREATE TABLE TBL_SERVFUNC (
  CODIGO          INTEGER NOT NULL,
  CHSERVICO       INTEGER NOT NULL,
  CHFUNCIONARIO   INTEGER,
  PERC_COMISSAO   NUMERIC(15,2),
  VL_SERVICO      NUMERIC(15,2),
  VL_COMISSAO     NUMERIC(15,2),
  CHCOMISSAOFUNC  INTEGER,
  CONSTRAINT PK_TBL_SERVFUNC PRIMARY KEY (CODIGO)
);

COMMIT;
