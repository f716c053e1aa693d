-- Brings a database at script level 128 (VELK-128.SQL) to level 129.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them and checks the system tables first, so a second
-- run changes nothing. The TBL_SCRIPTS row of the level stays the file's last statement.

-- A deleted installment is never settled
CREATE OR ALTER EXCEPTION EX_MOVIMENTO_EXCLUIDO
  'Este movimento foi excluído e não pode ser baixado.';
COMMIT;

SET TERM ^ ;

CREATE OR ALTER TRIGGER TBL_MOVIMENTO_EXCLUIDO FOR TBL_MOVIMENTO
ACTIVE BEFORE UPDATE POSITION 3
AS
BEGIN
  IF (OLD.EXCLUSAO = 'S' AND NEW.EXCLUSAO = 'S' AND NEW.BAIXA = 'S' AND OLD.BAIXA IS DISTINCT FROM 'S') THEN
    EXCEPTION EX_MOVIMENTO_EXCLUIDO 'O movimento ' || NEW.COD_MOVIMENTO || ' foi excluído e não pode ser '
      || 'baixado. A baixa não foi gravada.';
END^

SET TERM ; ^
COMMIT;

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-129.SQL', 'Atualização do nível 128 para o 129',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 129)
MATCHING (ARQUIVO);
COMMIT;
