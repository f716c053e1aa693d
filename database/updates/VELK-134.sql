-- Brings a database at script level 133 (VELK-133.SQL) to level 134.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them, so a second run changes nothing. The TBL_SCRIPTS
-- row of the level stays the file's last statement.

-- An order's or a sale's money is on one live slip: its whole document's or its installments', never
-- both: the exception the slips' triggers raise, naming the slip that already collects it
CREATE OR ALTER EXCEPTION EX_BOLETO_DUPLICADO
  'Já existe um boleto não cancelado que cobra este mesmo dinheiro: nada foi gravado.';
COMMIT;

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-134.SQL', 'Atualização do nível 133 para o 134',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 134)
MATCHING (ARQUIVO);
COMMIT;
