-- registries: contacts and their reference tables, vehicles, engines, agenda and requests,
-- products, services, kits and the revision schedule.

CREATE GENERATOR COD_CLI;
CREATE GENERATOR COD_CATEGORIA;
CREATE GENERATOR COD_VEICULO;
CREATE GENERATOR COD_MOTOR;
CREATE GENERATOR COD_SERV_MOTOR;
CREATE GENERATOR GEN_COD_AGENDA;
CREATE GENERATOR GEN_COD_PENDENCIA;

-- Contact categories: 1 to 8 are system rows.
CREATE TABLE TBL_CATEGORIA (
  COD_CATEGORIA  INTEGER NOT NULL,
  DESCRICAO      VARCHAR(30) NOT NULL,
  SEGMENTO       VARCHAR(20),
  CONSTRAINT PK_TBL_CATEGORIA PRIMARY KEY (COD_CATEGORIA)
);

-- Banks (reference rows, no window maintains them).
CREATE TABLE TBL_AGENBANC (
  COD_AGENBANC   INTEGER NOT NULL,
  NOME           VARCHAR(60),
  SITE           VARCHAR(100),
  N_COMPENSACAO  INTEGER,
  CONSTRAINT PK_TBL_AGENBANC PRIMARY KEY (COD_AGENBANC)
);

-- Contacts of every kind: customers, suppliers, employees, salespeople ...
CREATE TABLE TBL_CLIENTE (
  CODIGO                        INTEGER NOT NULL,
  -- identity
  NOME                          VARCHAR(100) NOT NULL,
  NOME_FANTASIA                 VARCHAR(100) NOT NULL,
  CH_COD_CATEG                  INTEGER NOT NULL,
  DATACAD                       DATE,
  TIPOPESSOA                    CHAR(1),
  CH_COD_USUARIO                INTEGER,
  CPF                           VARCHAR(14),
  CGC                           VARCHAR(18),
  RG                            VARCHAR(18),
  INSCEST                       VARCHAR(18),
  INSCMUN                       VARCHAR(18),
  CONTATO                       VARCHAR(50),
  EMAIL                         VARCHAR(70),
  SITE                          VARCHAR(80),
  FONE1                         VARCHAR(17),
  FONE2                         VARCHAR(17),
  FONE3                         VARCHAR(17),
  FONE_RADIO                    VARCHAR(17),
  FONE_RADIO2                   VARCHAR(17),
  DIA_NASC                      SMALLINT,
  MES_NASC                      SMALLINT,
  ANO_NASC                      SMALLINT,
  OBS                           BLOB SUB_TYPE TEXT,
  SITUACAO                      CHAR(1),
  ATIVO                         CHAR(1),
  TIPO_SANGUINEO                VARCHAR(3),
  NUM_HABILITACAO               VARCHAR(10),
  LOGIN_INTERNET                VARCHAR(15),
  SENHA_INTERNET                VARCHAR(30),
  -- kind flags
  TP_CLIENTE                    CHAR(1),
  TP_FORNECEDOR                 CHAR(1),
  TP_FUNCIONARIO                CHAR(1),
  TP_PARCEIRO                   CHAR(1),
  TP_VENDEDOR                   CHAR(1),
  TP_TRANSPORTADORA             CHAR(1),
  TP_GERENTE                    CHAR(1),
  TP_COMPRADOR                  CHAR(1),
  TP_DIRETOR                    CHAR(1),
  TP_REPRESENTANTE              CHAR(1),
  -- customer terms
  MENSAGEM                      VARCHAR(100),
  TIPO_MENSAGEM                 CHAR(1),
  TIPO_PRECO                    CHAR(1),
  PERC_DESC_PRODUTO             NUMERIC(15,2),
  PERC_DESC_SERVICO             NUMERIC(15,2),
  TIPO_CONSUMIDORFINAL          CHAR(1),
  ISS_RETIDO                    CHAR(1),
  ENQUADRAMENTO_FISCAL          VARCHAR(2),
  -- salesperson terms
  PORC_COMISSAOVEND_PROD_OS     NUMERIC(15,2),
  PORC_COMISSAOVEND_SERV_OS     NUMERIC(15,2),
  PORC_COMISSAOVEND_PROD_VENDA  NUMERIC(15,2),
  DESCMAX_VEND_PROD_OS          NUMERIC(15,2),
  DESCMAX_VEND_SERV_OS          NUMERIC(15,2),
  DESCMAX_VEND_PROD_VENDA       NUMERIC(15,2),
  -- bank references
  CH_COD_AGENBANC1              INTEGER,
  AGENCIA1                      VARCHAR(15),
  N_CONTA1                      VARCHAR(15),
  TEL_BANCO1                    VARCHAR(17),
  GERENTE1                      VARCHAR(30),
  CIDADE_BANCO1                 VARCHAR(30),
  UF_BANCO1                     VARCHAR(2),
  OBS_BANCO1                    VARCHAR(200),
  CH_COD_AGENBANC2              INTEGER,
  AGENCIA2                      VARCHAR(15),
  N_CONTA2                      VARCHAR(15),
  TEL_BANCO2                    VARCHAR(17),
  GERENTE2                      VARCHAR(30),
  CIDADE_BANCO2                 VARCHAR(30),
  UF_BANCO2                     VARCHAR(2),
  OBS_BANCO2                    VARCHAR(200),
  -- person data
  ESTADOCIVIL                   VARCHAR(15),
  NACIONALIDADE                 VARCHAR(30),
  PROFISSAO                     VARCHAR(30),
  NATURALIDADE                  VARCHAR(30),
  NOME_CONJUGE                  VARCHAR(100),
  CPF_CONJUGE                   VARCHAR(18),
  RG_CONJUGE                    VARCHAR(18),
  -- main address
  CEP                           VARCHAR(9),
  ENDERECO                      VARCHAR(100),
  BAIRRO                        VARCHAR(72),
  CIDADE                        VARCHAR(50),
  ESTADO                        VARCHAR(2),
  PAIS                          VARCHAR(30),
  CX_POSTAL                     VARCHAR(10),
  -- billing address
  CEP_COB                       VARCHAR(9),
  ENDERECO_COB                  VARCHAR(55),
  BAIRRO_COB                    VARCHAR(72),
  CIDADE_COB                    VARCHAR(44),
  ESTADO_COB                    VARCHAR(2),
  PAIS_COB                      VARCHAR(50),
  CX_POSTAL_COB                 VARCHAR(10),
  -- NF-e recipient address
  ENDDEST_CEP_E13               VARCHAR(8),
  ENDDEST_LOGRADOURO_E06        VARCHAR(60),
  ENDDEST_NUMERO_E07            VARCHAR(60),
  ENDDEST_COMPLEMENTO_E08       VARCHAR(60),
  ENDDEST_BAIRRO_E09            VARCHAR(60),
  ENDDEST_CODMUNICIPIO_E10      VARCHAR(7),
  ENDDEST_CODPAIS_E14           VARCHAR(4),
  INSCRICAO_SUFRAMA_E18         VARCHAR(9),
  -- pickup and delivery addresses
  ENDRET_LOGRADOURO_F03         VARCHAR(60),
  ENDRET_NUMERO_F04             VARCHAR(60),
  ENDRET_COMPLEMENTO_F05        VARCHAR(60),
  ENDRET_BAIRRO_F06             VARCHAR(60),
  ENDRET_CODMUNICIPIO_F07       VARCHAR(7),
  ENDENT_LOGRADOURO_G03         VARCHAR(60),
  ENDENT_NUMERO_G04             VARCHAR(60),
  ENDENT_COMPLEMENTO_G05        VARCHAR(60),
  ENDENT_BAIRRO_G06             VARCHAR(60),
  ENDENT_CODMUNICIPIO_G07       VARCHAR(7),
  CONSTRAINT PK_TBL_CLIENTE PRIMARY KEY (CODIGO)
);

-- Engines (menu switched off).
CREATE TABLE TBL_MOTOR (
  CODIGO     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(100) NOT NULL,
  CILINDRO   SMALLINT,
  DIAMETRO   NUMERIC(15,2),
  CONSTRAINT PK_TBL_MOTOR PRIMARY KEY (CODIGO)
);

-- Service prices per engine; PRECO_ANT is the price before the last adjustment.
CREATE TABLE TBL_SERV_MOTOR (
  CODIGO      INTEGER NOT NULL,
  REF         VARCHAR(6) NOT NULL,
  CHSERVICOP  INTEGER NOT NULL,
  CHMOTOR     INTEGER NOT NULL,
  PRECO       NUMERIC(15,2) NOT NULL,
  QTD         SMALLINT,
  PRECO_ANT   NUMERIC(15,2),
  CONSTRAINT PK_TBL_SERV_MOTOR PRIMARY KEY (CODIGO)
);

-- Vehicles: PLACA keeps the dash of its mask.
CREATE TABLE TBL_VEICULO (
  CODIGO       INTEGER NOT NULL,
  PLACA        VARCHAR(8) NOT NULL,
  CHCLIENTE    INTEGER NOT NULL,
  FABRICANTE   VARCHAR(15),
  MODELO       VARCHAR(30),
  ANOMOD       VARCHAR(5),
  PLACAANTIGA  VARCHAR(9),
  COR          VARCHAR(40),
  CHASSI       VARCHAR(50),
  NUM_BLOCO    VARCHAR(20),
  CHMOTOR      INTEGER,
  CONSTRAINT PK_TBL_VEICULO PRIMARY KEY (CODIGO)
);

-- Appointments and document reminders. DT_FIM on day 0 (30/12/1899) means no end.
-- ORIGEM: 0 or empty local, 1 calendar, 2 service order, 3 purchase, 4 quote or sale,
-- 5 budget, 6 financial movement, 7 goods entry or return, 8 factoring contract, 9 borderô.
CREATE TABLE TBL_AGENDA (
  COD_AGENDA          INTEGER NOT NULL,
  TIPO                VARCHAR(30) NOT NULL,
  ASSUNTO             VARCHAR(300) NOT NULL,
  LOCAL               VARCHAR(500),
  DESCRICAO           BLOB SUB_TYPE TEXT,
  DETALHES_REALIZADO  BLOB SUB_TYPE TEXT,
  DT_CADASTRO         TIMESTAMP,
  DT_INICIO           TIMESTAMP NOT NULL,
  DT_FIM              TIMESTAMP,
  ALARME              CHAR(1),
  ALARME_TEMPOANTES   VARCHAR(50),
  DT_ALARME           TIMESTAMP,
  REALIZADO           CHAR(1),
  CH_COD_CLIENTE      INTEGER,
  CH_COD_USUARIO      INTEGER,
  ORIGEM              INTEGER,
  CHORIGEM            INTEGER,
  COD_MOVIMENTO       INTEGER,
  TEMPO_AVISO         NUMERIC(15,2),
  CHVEICULO           INTEGER,
  CONSTRAINT PK_TBL_AGENDA PRIMARY KEY (COD_AGENDA)
);

-- Requests between users: one row per request and recipient.
CREATE TABLE TBL_PENDENCIA (
  COD_PENDENCIA          INTEGER NOT NULL,
  TIPO                   VARCHAR(30) NOT NULL,
  DESCRICAO              VARCHAR(500) NOT NULL,
  LOCAL                  VARCHAR(500),
  DT_CADASTRO            TIMESTAMP,
  DT_INICIO              TIMESTAMP NOT NULL,
  DT_FIM                 TIMESTAMP,
  DT_ALARME              TIMESTAMP NOT NULL,
  ALARME                 CHAR(1),
  CH_COD_USUARIO         INTEGER,
  CH_COD_USUARIO_ENVIO   INTEGER,
  USUARIOS_TODOS         CHAR(1) NOT NULL,
  RECEBIDO               CHAR(1),
  REALIZADO              CHAR(1),
  REALIZADO_CONFIRMACAO  CHAR(1),
  RESPOSTA_DESC          VARCHAR(500),
  CONSTRAINT PK_TBL_PENDENCIA PRIMARY KEY (COD_PENDENCIA)
);

CREATE GENERATOR COD_PRODUTO;
CREATE GENERATOR COD_GRUPO_PROD;
CREATE GENERATOR COD_SUBGRUPO;
CREATE GENERATOR COD_CATEGORIA_PROD;
CREATE GENERATOR COD_MARCA;
CREATE GENERATOR COD_FORNPROD;
CREATE GENERATOR COD_MARCAPROD;
CREATE GENERATOR COD_UNIDADE;
CREATE GENERATOR COD_UNIDADE_BASE;
CREATE GENERATOR COD_SERVP;
CREATE GENERATOR COD_GRUPO_SERV;
CREATE GENERATOR COD_SUBGRUPO_SERV;
CREATE GENERATOR GEN_COD_KIT;
CREATE GENERATOR GEN_COD_KIT_PRODUTO;
CREATE GENERATOR GEN_COD_KIT_SERVICO;
CREATE GENERATOR GEN_COD_AGREVISAO;

-- Product classification.
CREATE TABLE TBL_GRUPO_PROD (
  CODIGO     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(80),
  CONSTRAINT PK_TBL_GRUPO_PROD PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_SUBGRUPO (
  CODIGO       INTEGER NOT NULL,
  DESCRICAO    VARCHAR(80),
  CHGRUPOPROD  INTEGER,
  CONSTRAINT PK_TBL_SUBGRUPO PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_CATEGORIA_PROD (
  CODIGO     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(80) NOT NULL,
  CONSTRAINT PK_TBL_CATEGORIA_PROD PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_MARCA (
  CODIGO     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(80),
  CONSTRAINT PK_TBL_MARCA PRIMARY KEY (CODIGO)
);

-- Base units: which measures a measured product's line asks for.
CREATE TABLE TBL_UNIDADE_BASE (
  CODIGO               INTEGER NOT NULL,
  DESCRICAO            VARCHAR(50) NOT NULL,
  UTILIZA_COMPRIMENTO  CHAR(1) NOT NULL,
  UTILIZA_LARGURA      CHAR(1) NOT NULL,
  UTILIZA_ALTURA       CHAR(1) NOT NULL,
  CONSTRAINT PK_TBL_UNIDADE_BASE PRIMARY KEY (CODIGO)
);

-- Units (QUANTIDADE, ESTOQUE and MULTIPLICATIVO are 1 on a new unit).
CREATE TABLE TBL_UNIDADE (
  CODIGO          INTEGER NOT NULL,
  DESCRICAO       VARCHAR(80),
  SIGLA           VARCHAR(6) NOT NULL,
  QUANTIDADE      INTEGER,
  ESTOQUE         VARCHAR(3),
  MULTIPLICATIVO  NUMERIC(15,3),
  CHUNIDADE_BASE  INTEGER,
  PESOLIQUIDO     NUMERIC(15,2),
  PESOBRUTO       NUMERIC(15,2),
  CONSTRAINT PK_TBL_UNIDADE PRIMARY KEY (CODIGO)
);

-- Products. SITUACAO: A active, I inactive, U outdated.
-- Kept by the database: CUSTO_REAL and, while CALCULO_AUTOMATICO is "S", PRECOATACADO and
-- PRECOVENDA (product trigger, here). ESTFISICO, ULTCOMPRA, ULTVENDA, PRECOCOMPRA_MEDIO and the
-- last-purchase ST values are refreshed by the triggers of the document line tables, which come
-- with the service_orders and sales_purchases subsystems.
CREATE TABLE TBL_PRODUTO (
  CODIGO                          INTEGER NOT NULL,
  -- identity and classification
  REFERENCIA                      VARCHAR(20),
  CODBARRA                        VARCHAR(14),
  NOME                            VARCHAR(80) NOT NULL,
  COMPLEMENTO                     VARCHAR(80),
  MODELO                          VARCHAR(20),
  SITUACAO                        CHAR(1),
  CHGRUPOPROD                     INTEGER,
  CHSUBGRUPO                      INTEGER,
  CHCATEGORIA_PROD                INTEGER,
  CHUNIDADE                       INTEGER NOT NULL,
  CHUNIDADE_COMPRA                INTEGER,
  -- stock and limits
  ESTFISICO                       NUMERIC(15,2),
  ESTMIN                          NUMERIC(15,2),
  ESTMAX                          NUMERIC(15,2),
  SALDO                           NUMERIC(15,2),
  -- costs and prices
  PRECOCOMPRA                     NUMERIC(15,2),
  IPI_ENTRADA                     NUMERIC(15,2),
  PORC_FRETE                      NUMERIC(15,2),
  PORC_OUTRAS_DESP                NUMERIC(15,2),
  CUSTO_REAL                      NUMERIC(15,2),
  PRECOCOMPRA_MEDIO               NUMERIC(15,2),
  CALCULO_AUTOMATICO              CHAR(1),
  PORC_LUCRO_ATACADO              NUMERIC(15,2),
  PRECOATACADO                    NUMERIC(15,2),
  PORC_LUCRO_VAREJO               NUMERIC(15,2),
  PRECOVENDA                      NUMERIC(15,2),
  ULTCOMPRA                       DATE,
  ULTVENDA                        DATE,
  -- tax data
  IPI_SAIDA                       NUMERIC(15,2),
  CHCLASSIF_FISCAL_SAI            INTEGER,
  CHCLASSIF_FISCAL_ENT            INTEGER,
  ST_SAIDA                        CHAR(1),
  CH_GRUPO_TRIB_PISCOFINS         INTEGER,
  CH_GRUPO_TRIB_IPI               INTEGER,
  SUJEITO_IPI                     CHAR(1),
  CALCULO_IPI_POR_UNIDADE         CHAR(1),
  ALIQUOTA_PIS_REAIS              NUMERIC(15,2),
  ALIQUOTA_COFINS_REAIS           NUMERIC(15,2),
  ALIQUOTA_IPI_REAIS              NUMERIC(15,2),
  CHSITUACAO_TRIB                 INTEGER,
  CH_GRUPOTRIB_ICMS_CRT02_03      INTEGER,
  CH_GRUPOTRIB_ICMS_CRT02_03_ENT  INTEGER,
  ICMS                            NUMERIC(15,2),
  ICMS_INTERESTADUAL              NUMERIC(15,2),
  VL_BASE_ST_ULTIMO_ITEM_COMPRA   NUMERIC(15,2),
  VL_ICMS_ST_ULTIMO_ITEM_COMPRA   NUMERIC(15,2),
  -- location and pictures
  LOCAL                           VARCHAR(200),
  SECAO                           VARCHAR(30),
  PRATELEIRA                      VARCHAR(30),
  OBS_LOCALIZACAO                 VARCHAR(300),
  FOTO1                           BLOB SUB_TYPE BINARY,
  FOTO2                           BLOB SUB_TYPE BINARY,
  -- carried, shown by no window
  PERCCOMISSAO                    NUMERIC(15,2),
  VLCOMISSAO                      NUMERIC(15,2),
  VA                              NUMERIC(15,2),
  PESOLIQUIDO                     NUMERIC(15,2),
  PESOBRUTO                       NUMERIC(15,2),
  VOLUME                          NUMERIC(15,2),
  CONSTRAINT PK_TBL_PRODUTO PRIMARY KEY (CODIGO)
);

-- Supplier prices and brands of products.
CREATE TABLE TBL_FORN_PROD (
  CODIGO        INTEGER NOT NULL,
  CHFORNECEDOR  INTEGER NOT NULL,
  CHPRODUTO     INTEGER NOT NULL,
  PRECO         NUMERIC(15,2),
  CONSTRAINT PK_TBL_FORN_PROD PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_MARCA_PROD (
  CODIGO     INTEGER NOT NULL,
  CHMARCA    INTEGER,
  CHPRODUTO  INTEGER NOT NULL,
  CONSTRAINT PK_TBL_MARCA_PROD PRIMARY KEY (CODIGO)
);

-- Service groups and sub-groups (independent lists).
CREATE TABLE TBL_GRUPO_SERV (
  CODIGO     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(80) NOT NULL,
  CONSTRAINT PK_TBL_GRUPO_SERV PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_SUBGRUPO_SERV (
  CODIGO     INTEGER NOT NULL,
  DESCRICAO  VARCHAR(80),
  CONSTRAINT PK_TBL_SUBGRUPO_SERV PRIMARY KEY (CODIGO)
);

-- Service catalogue. CHMECANICO: default employee; PRECO: suggested price.
CREATE TABLE TBL_SERVICOP (
  CODIGO           INTEGER NOT NULL,
  REFERENCIA       VARCHAR(20),
  NOME             VARCHAR(80) NOT NULL,
  PRECO            NUMERIC(15,2),
  CHMECANICO       INTEGER,
  PERC_COMISSAO    NUMERIC(15,2),
  SITUACAO         CHAR(1) NOT NULL,
  CHGRUPO_SERV     INTEGER,
  CHSUBGRUPO_SERV  INTEGER,
  CHUNIDADE        INTEGER,
  CONSTRAINT PK_TBL_SERVICOP PRIMARY KEY (CODIGO)
);

-- Kits of products and services (TIPO: A both, P products, S services).
-- The amounts are kept from the kit's lines.
CREATE TABLE TBL_KIT (
  CODIGO             INTEGER NOT NULL,
  DESCRICAO          VARCHAR(100) NOT NULL,
  TIPO               CHAR(1) NOT NULL,
  ATIVO              CHAR(1),
  TIPO_VAREJO_ATAC   CHAR(1),
  DESCONTO_FINAL     NUMERIC(15,2),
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
  CONSTRAINT PK_TBL_KIT PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_KIT_PROD (
  CODIGO             INTEGER NOT NULL,
  CH_COD_KIT         INTEGER NOT NULL,
  CH_COD_PRODUTO     INTEGER NOT NULL,
  QTD                NUMERIC(15,2),
  VALOR_UNIT         NUMERIC(15,2),
  VL_DESC            NUMERIC(15,2),
  VL_FRETE           NUMERIC(15,2),
  VL_SEGURO          NUMERIC(15,2),
  VL_OUTRASDESPESAS  NUMERIC(15,2),
  VLSEM_DESC         NUMERIC(15,2),
  VLCOM_DESC         NUMERIC(15,2),
  VLTOTAL            NUMERIC(15,2),
  CONSTRAINT PK_TBL_KIT_PROD PRIMARY KEY (CODIGO)
);

CREATE TABLE TBL_KIT_SERV (
  CODIGO       INTEGER NOT NULL,
  CH_COD_KIT   INTEGER NOT NULL,
  CH_COD_SERV  INTEGER NOT NULL,
  QTD          NUMERIC(15,2),
  VALOR_UNIT   NUMERIC(15,2),
  VL_DESC      NUMERIC(15,2),
  UN           VARCHAR(5),
  VLSEM_DESC   NUMERIC(15,2),
  VLCOM_DESC   NUMERIC(15,2),
  VLTOTAL      NUMERIC(15,2),
  CONSTRAINT PK_TBL_KIT_SERV PRIMARY KEY (CODIGO)
);

-- Vehicle revision schedule (key assigned by the database). DATA_RETORNO empty while pending.
CREATE TABLE TBL_AGREVISAO (
  CODIGO          INTEGER NOT NULL,
  DATA_ABERTURA   DATE NOT NULL,
  DATA_RETORNAR   DATE NOT NULL,
  DATA_RETORNO    DATE,
  DESCRICAO       VARCHAR(100) NOT NULL,
  CHVEICULO       INTEGER NOT NULL,
  CHUSUARIO       INTEGER,
  CH_COD_OS       INTEGER,
  CH_COD_CLIENTE  INTEGER,
  CONSTRAINT PK_TBL_AGREVISAO PRIMARY KEY (CODIGO)
);

COMMIT;
