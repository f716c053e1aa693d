-- core: rows a new database starts with.

-- Company data and e-mail settings: single rows, never inserted or deleted by the program.
INSERT INTO TBL_DADOS (CODIGO, AMPLIADO) VALUES (1, 'N');

INSERT INTO TBL_CONFIG_EMAIL (CODIGO, TIPO_AUTENTICACAO, AUTENTICA_SSL) VALUES (1, 'N', 'N');

-- The script level these files build, the program's own (Nivel_Script): a new database is never
-- offered an update. Raised with each update script under database/updates.
INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-134.SQL', 'Base inicial',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 134);

-- A new database holds none of the old-layout tables the one-time migrations convert.
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('AJ_CORR_MEC', '1');
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('AJ_CORR_FORNEC', '1');
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('AJ_CORR_PECAOS', '1');

-- Defaults of generated movements: financial account 1, invoice type DINHEIRO,
-- and the system entries of the chart of accounts.
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('BANCO_PD', '1');
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('TIPO_FAT_PD', '2');
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_DEVOLUCAO', '17');
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_COMISSAO_FUNC', '18');
INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_COMISSAO_VENDEDOR', '19');

COMMIT;
