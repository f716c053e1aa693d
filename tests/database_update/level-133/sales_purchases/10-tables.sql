-- sales_purchases: sale quotes and sales, purchases and goods entries, with their lines.

CREATE GENERATOR COD_VENDA;
CREATE GENERATOR COD_ITENS_VENDA;
CREATE GENERATOR COD_COMPRA;
CREATE GENERATOR COD_ITENS_COMPRA;

-- Sale quotes (TIPO 1) and consolidated sales (TIPO 2). CHCOD_MOVIMENTO, CHNF_2, NFEDEL_CODIGO
-- and NFEDEL_NNF_B08 carry no foreign key.
-- Totals kept from the lines and, for VL_COMISSAO_VEND, from the salesperson rows by the
-- triggers here; a change of TIPO or CANCELADA refreshes the stock of the sale's products.
CREATE TABLE TBL_VENDA (
  CODIGO             INTEGER NOT NULL,
  -- header
  TIPO               SMALLINT,
  NUM_NF             VARCHAR(15),
  DATA               DATE NOT NULL,
  DATA_BASE          DATE,
  DT_FATURAMENTO     DATE NOT NULL,
  VALIDADE           DATE,
  CHCLIENTE          INTEGER NOT NULL,
  CHUSUARIO          INTEGER NOT NULL,
  CH_COD_VENDEDOR    INTEGER,
  CHCONDPAG          INTEGER NOT NULL,
  CHTRANSPORTADORA   INTEGER,
  MODFRETE_X02       CHAR(1),
  TIPO_SAIDA         CHAR(1),
  TIPO_DESC          CHAR(1),
  DESCRICAO_CURTA    VARCHAR(40),
  OBS                BLOB SUB_TYPE TEXT,
  -- state
  CORTESIA           CHAR(1),
  CANCELADA          CHAR(1),
  PAG                CHAR(1),
  DATAPAG            DATE,
  CHCOD_MOVIMENTO    INTEGER,
  CHNF_2             INTEGER,
  NFEDEL_CODIGO      INTEGER,
  NFEDEL_NNF_B08     INTEGER,
  -- final discount, carried
  PERC_DESC_FINAL    NUMERIC(15,2),
  VL_DESC_FINAL      NUMERIC(15,2),
  -- totals
  VLSEM_DESC         NUMERIC(15,2),
  VL_DESC            NUMERIC(15,2),
  PERC_DESC          NUMERIC(15,2),
  VLCOM_DESC_PROD    NUMERIC(15,2),
  VL_FRETE           NUMERIC(15,2),
  VL_SEGURO          NUMERIC(15,2),
  VL_OUTRASDESPESAS  NUMERIC(15,2),
  VLTOTAL_PROD       NUMERIC(15,2),
  VLTOTAL            NUMERIC(15,2),
  VLTOTALCUSTO       NUMERIC(15,2),
  VL_COMISSAO_VEND   NUMERIC(15,2),
  CONSTRAINT PK_TBL_VENDA PRIMARY KEY (CODIGO)
);

-- Sale lines (one per product per sale, checked by the program). Line amounts kept here.
CREATE TABLE TBL_ITENS_VENDA (
  CODIGO             INTEGER NOT NULL,
  CHVENDA            INTEGER NOT NULL,
  CHPRODUTO          INTEGER NOT NULL,
  QTD                NUMERIC(15,2),
  VL_UNIT            NUMERIC(15,2),
  PERC_DESC          NUMERIC(15,2),
  VL_DESC            NUMERIC(15,2),
  TIPO_DESC          CHAR(1),
  VL_FRETE           NUMERIC(15,2),
  VL_SEGURO          NUMERIC(15,2),
  VL_OUTRASDESPESAS  NUMERIC(15,2),
  COMPRIMENTO        NUMERIC(15,3),
  LARGURA            NUMERIC(15,3),
  ALTURA             NUMERIC(15,3),
  ESPECIFICACAO      VARCHAR(15),
  INFADPROD          VARCHAR(500),
  CONF               CHAR(1),
  PRECO_CUSTO        NUMERIC(15,2),
  DT_INCLUSAO        DATE,
  DT_ALTERACAO       DATE,
  VLSEM_DESC         NUMERIC(15,2),
  VLCOM_DESC         NUMERIC(15,2),
  VLTOTAL            NUMERIC(15,2),
  VLTOTALCUSTO       NUMERIC(15,2),
  CONSTRAINT PK_TBL_ITENS_VENDA PRIMARY KEY (CODIGO)
);

CREATE GENERATOR GEN_COD_VENDEDORES_VENDA;

-- Salespeople of a sale. VL_COMISSAO is kept; while the row is open (no CHCOMISSAOVEND) its base
-- VL_TOTAL follows the sale's VLTOTAL, a paid row keeps its values.
CREATE TABLE TBL_VENDEDORES_VENDA (
  CODIGO          INTEGER NOT NULL,
  CHVENDA         INTEGER NOT NULL,
  CHVENDEDOR      INTEGER,
  PERC_COMISSAO   NUMERIC(15,2),
  VL_TOTAL        NUMERIC(15,2),
  VL_COMISSAO     NUMERIC(15,2),
  CHCOMISSAOVEND  INTEGER,
  CONSTRAINT PK_TBL_VENDEDORES_VENDA PRIMARY KEY (CODIGO)
);

-- Goods returned to the supplier (a sale with TIPO_SAIDA "D") earn no commission.
CREATE EXCEPTION EX_VENDEDOR_DEVOLUCAO
  'Uma devolução ao fornecedor não tem vendedor nem comissão!';

-- Purchases (TIPO_COMPRA_NFENTRADA "C") and goods entries or returns ("N", the fiscal editor's).
-- CHCOD_MOVIMENTO, CHNF_2, NFEDEL_CODIGO and NFEDEL_NNF_B08 carry no foreign key.
-- Totals kept from the lines by the triggers here; the refresh of the products' stock, dates and
-- average price after a header change comes with the stock triggers.
CREATE TABLE TBL_COMPRA (
  CODIGO                 INTEGER NOT NULL,
  -- document
  TIPO                   CHAR(1),
  TIPO_COMPRA_NFENTRADA  CHAR(1) NOT NULL,
  NUM_NF                 VARCHAR(15),
  MODELO                 CHAR(2),
  SERIE                  CHAR(3),
  SUBSERIE               CHAR(2),
  DATA                   DATE,
  DT_FATURAMENTO         DATE,
  DATA_RECEBIMENTO       DATE,
  CHUSUARIO              INTEGER,
  CHFORNECEDOR           INTEGER NOT NULL,
  CH_COD_VENDEDOR        INTEGER,
  CHTRANSPORTADORA       INTEGER,
  MODFRETE_X02           CHAR(1),
  CHNATUREZA_OP          INTEGER,
  CHCONDPAG              INTEGER NOT NULL,
  CANCELADA              CHAR(1),
  TIPO_DESC              CHAR(1),
  OBS_DEVOLUCAO          VARCHAR(500),
  INFCLP_Z03             BLOB SUB_TYPE TEXT,
  -- paid state and links
  PAG                    CHAR(1),
  DATAPAG                DATE,
  CHCOD_MOVIMENTO        INTEGER,
  CHNF_2                 INTEGER,
  NFEDEL_CODIGO          INTEGER,
  NFEDEL_NNF_B08         INTEGER,
  -- supplier's NF-e
  IDNFE                  VARCHAR(300),
  NPROT                  VARCHAR(300),
  DHRECBTO               VARCHAR(300),
  CHAVE_ACESSO           VARCHAR(300),
  XML_NFE_ENTRADA        BLOB SUB_TYPE TEXT,
  CRT_C21                CHAR(1),
  VRETPIS                NUMERIC(15,2),
  VRETCOFINS             NUMERIC(15,2),
  VRETCSLL               NUMERIC(15,2),
  VBCIRRF                NUMERIC(15,2),
  VIRRF                  NUMERIC(15,2),
  VBCRETPREV             NUMERIC(15,2),
  VRETPREV               NUMERIC(15,2),
  -- typed on purchases, kept on goods entries
  VALOR_IPI              NUMERIC(15,2),
  BASE_ICMS_ST           NUMERIC(15,2),
  VALOR_ICMS_ST          NUMERIC(15,2),
  VL_PIS                 NUMERIC(15,2),
  VL_COFINS              NUMERIC(15,2),
  INC_PIS_COFINS_TOTAL   CHAR(1),
  -- totals
  VLSEM_DESC             NUMERIC(15,2),
  VL_DESC_FINAL          NUMERIC(15,2),
  PERC_DESC_FINAL        NUMERIC(15,2),
  VLCOM_DESC_PROD        NUMERIC(15,2),
  VALOR_FRETE            NUMERIC(15,2),
  VALOR_SEGURO           NUMERIC(15,2),
  VALOR_OUTRAS_DESP      NUMERIC(15,2),
  VLTOTAL_PROD           NUMERIC(15,2),
  BASE_ICMS              NUMERIC(15,2),
  VALOR_ICMS             NUMERIC(15,2),
  TOTAL_NF               NUMERIC(15,2),
  CONSTRAINT PK_TBL_COMPRA PRIMARY KEY (CODIGO)
);

-- Lines of purchases and goods entries. Line amounts kept here.
CREATE TABLE TBL_ITENS_COMPRA (
  CODIGO                INTEGER NOT NULL,
  -- line
  CHCOMPRA              INTEGER NOT NULL,
  CHPRODUTO             INTEGER NOT NULL,
  QTD                   NUMERIC(15,2),
  VL_UNIT               NUMERIC(15,2) NOT NULL,
  VL_DESC               NUMERIC(15,2),
  PERC_DESC             NUMERIC(15,2),
  TIPO_DESC             CHAR(1),
  VL_FRETE              NUMERIC(15,2),
  VL_SEGURO             NUMERIC(15,2),
  VL_OUTRASDESPESAS     NUMERIC(15,2),
  COMPRIMENTO           NUMERIC(15,3),
  LARGURA               NUMERIC(15,3),
  ALTURA                NUMERIC(15,3),
  DT_INCLUSAO           DATE,
  DT_ALTERACAO          DATE,
  V01_INFADPROD         VARCHAR(500),
  VLSEM_DESC            NUMERIC(15,2),
  VLCOM_DESC            NUMERIC(15,2),
  VLTOTAL               NUMERIC(15,2),
  -- fiscal keys
  CHCLASSIF_FISCAL      INTEGER,
  CH_CFOP               INTEGER,
  CH_ORIGEM_MERCADORIA  INTEGER,
  CHSITUACAO_TRIB       INTEGER,
  CH_O09_CST_IPI        INTEGER,
  CH_Q06_CST_PIS        INTEGER,
  CH_S06_CST_COFINS     INTEGER,
  -- ICMS
  PORC_ICMS             NUMERIC(15,2),
  VL_BASE_ICMS          NUMERIC(15,2),
  VL_ICMS               NUMERIC(15,2),
  I17B_INDTOT           INTEGER,
  N13_MODBC             INTEGER,
  N14_PREDBC            NUMERIC(15,2),
  N19_PMVAST            NUMERIC(15,2),
  N20_PREDBCST          NUMERIC(15,2),
  N21_VBCST             NUMERIC(15,2),
  N22_PICMSST           NUMERIC(15,2),
  N23_VICMSST           NUMERIC(15,2),
  N25_PBCOP             NUMERIC(15,2),
  N26_VBCSTRET          NUMERIC(15,2),
  N27_VICMSSTRET        NUMERIC(15,2),
  N29_PCREDSN           NUMERIC(15,2),
  N30_VCREDICMSSN       NUMERIC(15,2),
  N31_VBCSTDEST         NUMERIC(15,2),
  N32_VICMSSTDEST       NUMERIC(15,2),
  N18_MODBCST           INTEGER,
  N24_UFST              VARCHAR(2),
  N28_MOTDESICMS        INTEGER,
  -- IPI and import tax
  PORC_IPI              NUMERIC(15,2),
  O02_CLENQ             VARCHAR(5),
  O03_CNPJPROD          VARCHAR(14),
  O04_CSELO             VARCHAR(60),
  O05_QSELO             INTEGER,
  O06_CENQ              VARCHAR(3),
  O10_VBC               NUMERIC(15,2),
  O11_QUNID             NUMERIC(15,2),
  O12_VUNID             NUMERIC(15,2),
  O14_VIPI              NUMERIC(15,2),
  P02_VBC               NUMERIC(15,2),
  P03_VDESPADU          NUMERIC(15,2),
  P04_VII               NUMERIC(15,2),
  P05_VIOF              NUMERIC(15,2),
  -- PIS, PIS-ST, COFINS, COFINS-ST
  Q07_VBC               NUMERIC(15,2),
  Q08_PPIS              NUMERIC(15,2),
  Q09_VPIS              NUMERIC(15,2),
  Q10_QBCPROD           NUMERIC(15,2),
  Q11_VALIQPROD         NUMERIC(15,2),
  R02_VBC               NUMERIC(15,2),
  R03_PPIS              NUMERIC(15,2),
  R04_QBCPROD           NUMERIC(15,2),
  R05_VALIQPROD         NUMERIC(15,2),
  R06_VPIS              NUMERIC(15,2),
  S07_VBC               NUMERIC(15,2),
  S08_PCOFINS           NUMERIC(15,2),
  S09_QBCPROD           NUMERIC(15,2),
  S10_VALIQPROD         NUMERIC(15,2),
  S11_VCOFINS           NUMERIC(15,2),
  T02_VBC               NUMERIC(15,2),
  T03_PCOFINS           NUMERIC(15,2),
  T04_QBCPROD           NUMERIC(15,2),
  T05_VALIQPROD         NUMERIC(15,2),
  T06_VCOFINS           NUMERIC(15,2),
  -- ISSQN
  U02_VBC               NUMERIC(15,2),
  U03_VALIQ             NUMERIC(15,2),
  U04_VISSQN            NUMERIC(15,2),
  U05_CMUNFG            INTEGER,
  U06_CLISTSERV         INTEGER,
  U07_CSITTRIB          CHAR(1),
  CONSTRAINT PK_TBL_ITENS_COMPRA PRIMARY KEY (CODIGO)
);

COMMIT;
