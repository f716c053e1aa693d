-- registries: contacts and their reference tables, vehicles, engines, agenda and requests.

CREATE GENERATOR COD_CLI;
CREATE GENERATOR COD_CATEGORIA;
CREATE GENERATOR COD_VEICULO;
CREATE GENERATOR COD_MOTOR;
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

COMMIT;
