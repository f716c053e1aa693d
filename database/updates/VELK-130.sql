-- Brings a database at script level 129 (VELK-129.SQL) to level 130.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them and checks the system tables first, so a second
-- run changes nothing. The TBL_SCRIPTS row of the level stays the file's last statement.

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-130.SQL', 'Atualização do nível 129 para o 130',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 130)
MATCHING (ARQUIVO);
COMMIT;
