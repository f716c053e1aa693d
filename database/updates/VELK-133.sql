-- Brings a database at script level 132 (VELK-132.SQL) to level 133.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them and checks the system tables first, so a second
-- run changes nothing. The TBL_SCRIPTS row of the level stays the file's last statement.

-- A handed-off document's total changed under its movement, told to the user once the action is committed
-- (TBL_MOVIMENTO_AVISO)
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBL_MOVIMENTO_AVISO')) THEN
    EXECUTE STATEMENT 'CREATE GLOBAL TEMPORARY TABLE TBL_MOVIMENTO_AVISO (
  DOC_ORIGEM  CHAR(1) NOT NULL,
  DOCUMENTO   INTEGER NOT NULL,
  GRUPO       INTEGER NOT NULL,
  TOTAL_ANTES NUMERIC(15,2),
  TOTAL       NUMERIC(15,2),
  CONSTRAINT PK_TBL_MOVIMENTO_AVISO PRIMARY KEY (DOC_ORIGEM, DOCUMENTO)
) ON COMMIT PRESERVE ROWS';
END^
SET TERM ; ^
COMMIT;

-- What a settlement was taken to add to an installment (TBL_MOVIMENTO.AJUSTE_BAIXA) is no longer kept: the
-- difference notice is told when the document's total changes, never from the installments. Its values
-- were read by that notice alone, so dropping it loses nothing
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
             WHERE RDB$RELATION_NAME = 'TBL_MOVIMENTO' AND RDB$FIELD_NAME = 'AJUSTE_BAIXA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TBL_MOVIMENTO DROP AJUSTE_BAIXA';
END^
SET TERM ; ^
COMMIT;

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-133.SQL', 'Atualização do nível 132 para o 133',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 133)
MATCHING (ARQUIVO);
COMMIT;
