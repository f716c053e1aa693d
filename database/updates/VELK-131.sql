-- Brings a database at script level 130 (VELK-130.SQL) to level 131.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them and checks the system tables first, so a second
-- run changes nothing. The TBL_SCRIPTS row of the level stays the file's last statement.

-- What the movement editor's user added to an installment (or took off it) when settling it: interest, a
-- fine, a discount received (TBL_MOVIMENTO.AJUSTE_BAIXA, last column as in a new database). Installments
-- settled before stay empty: what they hold is what they bill
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = 'TBL_MOVIMENTO' AND RDB$FIELD_NAME = 'AJUSTE_BAIXA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TBL_MOVIMENTO ADD AJUSTE_BAIXA NUMERIC(15,2)';
END^
SET TERM ; ^
COMMIT;

-- What a payment handed on (movement made, or paid) keeps of a sale or order cancelled or changed under
-- it, told to the user once the action is committed (TBL_COMISSAO_AVISO)
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBL_COMISSAO_AVISO')) THEN
    EXECUTE STATEMENT 'CREATE GLOBAL TEMPORARY TABLE TBL_COMISSAO_AVISO (
  TIPO         CHAR(1) NOT NULL,
  DOC_ORIGEM   CHAR(1) NOT NULL,
  DOCUMENTO    INTEGER NOT NULL,
  PAGAMENTO_DE CHAR(1) NOT NULL,
  PAGAMENTO    INTEGER NOT NULL,
  PAGO         CHAR(1),
  VALOR        NUMERIC(15,2),
  BASE         NUMERIC(15,2),
  BASE_NOVA    NUMERIC(15,2),
  CONSTRAINT PK_TBL_COMISSAO_AVISO PRIMARY KEY (TIPO, DOC_ORIGEM, DOCUMENTO, PAGAMENTO_DE, PAGAMENTO)
) ON COMMIT PRESERVE ROWS';
END^
SET TERM ; ^
COMMIT;

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-131.SQL', 'Atualização do nível 130 para o 131',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 131)
MATCHING (ARQUIVO);
COMMIT;
