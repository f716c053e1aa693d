-- Brings a database at script level 131 (VELK-131.SQL) to level 132.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them, so a second run changes nothing. The TBL_SCRIPTS
-- row of the level stays the file's last statement.

-- A title is held by one borderô at a time, and one bought and settled is not bought again: the exception
-- the borderô titles' trigger raises, naming the title and the borderô
CREATE OR ALTER EXCEPTION EX_TITULO_EM_BORDERO
  'Este título já está em outro borderô: só pode ser comprado de novo depois de recomprado pelo cliente.';
COMMIT;

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-132.SQL', 'Atualização do nível 131 para o 132',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 132)
MATCHING (ARQUIVO);
COMMIT;
