-- billing: bank slips, the installments they collect, and their configuration; the borderô and
-- factoring-contract rows that movements are made from.

CREATE GENERATOR GEN_COD_CONFBOLETO;
CREATE GENERATOR COD_BOLETO;
CREATE GENERATOR GEN_COD_ITENS_BOLETO;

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
-- while it has any. CHMOVIMENTO, CHOS, CHVENDA and CH_ORIGEM carry no foreign key.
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
  CONSTRAINT PK_TBL_BOLETO PRIMARY KEY (CODIGO)
);

-- Installments a slip collects (key assigned by the database; CHMOVIMENTO has no foreign key).
CREATE TABLE TBL_ITENS_BOLETO (
  CODIGO       INTEGER NOT NULL,
  CHBOLETO     INTEGER NOT NULL,
  CHMOVIMENTO  INTEGER,
  VALOR        NUMERIC(15,2),
  CONSTRAINT PK_TBL_ITENS_BOLETO PRIMARY KEY (CODIGO)
);

-- Borderô titles, payment forms and factoring-contract items, with the columns the movement editor
-- reads and writes back (origins 10 to 13: CHCOD_MOVIMENTO holds the movement group, no foreign
-- key). The borderô, contract and cheque tables they belong to come with the factoring windows,
-- and with them the rest of these rows' columns and their foreign keys.
CREATE GENERATOR GEN_COD_BORDERO_ITENS;
CREATE GENERATOR GEN_COD_BORDERO_FORMASPAG;
CREATE GENERATOR GEN_COD_CONTRATO_FAC_ITENS;

CREATE TABLE TBL_BORDERO_ITENS (
  CODIGO           INTEGER NOT NULL,
  CHBORDERO        INTEGER NOT NULL,
  DT_VENCIMENTO    DATE,
  VL_ORIGINAL      NUMERIC(15,2),
  CHCOD_MOVIMENTO  INTEGER,
  CONSTRAINT PK_TBL_BORDERO_ITENS PRIMARY KEY (CODIGO)
);

-- PAG "N" at insert; PAG and DATAPAG are written by the movement editor.
CREATE TABLE TBL_BORDERO_FORMASPAG (
  CODIGO           INTEGER NOT NULL,
  CHBORDERO        INTEGER NOT NULL,
  VALOR            NUMERIC(15,2) NOT NULL,
  DT_VENCIMENTO    DATE NOT NULL,
  PAG              CHAR(1),
  DATAPAG          DATE,
  CHCOD_MOVIMENTO  INTEGER,
  CONSTRAINT PK_TBL_BORDERO_FORMASPAG PRIMARY KEY (CODIGO)
);

-- PAG "N" at insert; PAG and DATAPAG are written by the movement editor.
CREATE TABLE TBL_CONTRATO_FAC_ITENS (
  CODIGO           INTEGER NOT NULL,
  DT_VENCIMENTO    DATE NOT NULL,
  VL_TOTAL         NUMERIC(15,2) NOT NULL,
  CHCONTRATO_FAC   INTEGER,
  CHCOD_MOVIMENTO  INTEGER,
  PAG              CHAR(1),
  DATAPAG          DATE,
  CONSTRAINT PK_TBL_CONTRATO_FAC_ITENS PRIMARY KEY (CODIGO)
);

COMMIT;
