-- fiscal: rows a new database starts with.

INSERT INTO TBL_TEMP_NFE (CODIGO) VALUES (1);

-- NF-e settings: the model, series, printing, environment, regime and certificate a new issuer starts
-- with; the issuer's data are typed in the configuration window.
INSERT INTO TBL_NF_CONFIG (CODIGO, IDNFE_B06, SERIENFE_B07, FORMAT_IMP_B21, IDENT_AMBIENTE_B24,
  CODREGIME_TRIB_C21, TIPO_PROD_CONJUGADA_SERV, NUMERO_NFE_PRODUTOS, CODPAIS_C14, PADRAO_MODFRETE_X02,
  TIPOCERTIFICADO)
  VALUES (1, '55', 1, '1', '2', '1', 'P', 0, '1058', '9', 'ckA1');

-- The national lists (municipalities, countries, operation natures, tax situations, goods origins,
-- NCM sections and chapters) are loaded from data/ by the creation tool, which also moves the
-- generators of the lists keyed by their own numbers past them.

-- "9999999" stands for recipients abroad.
INSERT INTO TBL_NF_MUNICIPIO_IBGE (MUNICIPIO, MUNICIPIO_NOME, NOME_UF, SIGLA_UF) VALUES ('9999999', 'EXTERIOR', 'EXTERIOR', 'EX');

COMMIT;
