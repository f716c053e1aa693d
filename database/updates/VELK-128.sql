-- Brings a database at script level VELK-127 to VELK-128. Each section is idempotent: run twice, it
-- leaves the database as it left it the first time.

-- Service lines without a quantity keep their stored gross under the order's discount spread
SET TERM ^ ;

CREATE OR ALTER TRIGGER TBL_SERVICO_VALORES FOR TBL_SERVICO
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
  IF (NEW.CHMECANICO = 0) THEN NEW.CHMECANICO = NULL;
  IF (INSERTING AND NEW.DT_INCLUSAO IS NULL) THEN NEW.DT_INCLUSAO = CURRENT_DATE;
  -- An update that leaves quantity, price and discount alone keeps the stored amounts: an old line
  -- stored without a quantity keeps its value when only its mechanic changes.
  IF (UPDATING AND NEW.QTD IS NOT DISTINCT FROM OLD.QTD AND NEW.PRECO IS NOT DISTINCT FROM OLD.PRECO
      AND NEW.VL_DESC IS NOT DISTINCT FROM OLD.VL_DESC) THEN
  BEGIN
    NEW.VLSEM_DESC = OLD.VLSEM_DESC;
    NEW.PERC_DESC = OLD.PERC_DESC;
    NEW.VLCOM_DESC = OLD.VLCOM_DESC;
    NEW.VLTOTAL = OLD.VLTOTAL;
  END
  ELSE
  BEGIN
    -- A line still without a quantity keeps its stored gross: a discount spread over the order's
    -- services takes its share off that, never off a zero.
    IF (UPDATING AND NEW.QTD IS NULL AND OLD.QTD IS NULL) THEN
      NEW.VLSEM_DESC = COALESCE(OLD.VLSEM_DESC, 0);
    ELSE
      NEW.VLSEM_DESC = ROUND(CAST(COALESCE(NEW.QTD, 0) * COALESCE(NEW.PRECO, 0) AS NUMERIC(18,4)), 2);
    IF (NEW.VLSEM_DESC = 0) THEN
      NEW.PERC_DESC = 0;
    ELSE
      NEW.PERC_DESC = ROUND(CAST(COALESCE(NEW.VL_DESC, 0) AS NUMERIC(18,4)) * 100 / NEW.VLSEM_DESC, 2);
    NEW.VLCOM_DESC = NEW.VLSEM_DESC - COALESCE(NEW.VL_DESC, 0);
    NEW.VLTOTAL = NEW.VLCOM_DESC;
  END
  IF (INSERTING) THEN
    NEW.VLCOMISSAO = 0;
  -- Every change of a commission row asks for a recount by an update that changes nothing; a
  -- re-pointed mechanic with the key and the sum as stored finds the rows as last summed.
  ELSE IF (NEW.CHMECANICO IS NOT DISTINCT FROM OLD.CHMECANICO OR NEW.CODIGO <> OLD.CODIGO
           OR NEW.VLCOMISSAO IS DISTINCT FROM OLD.VLCOMISSAO) THEN
    SELECT COALESCE(SUM(VL_COMISSAO), 0) FROM TBL_SERVFUNC WHERE CHSERVICO = NEW.CODIGO
      INTO NEW.VLCOMISSAO;
END^

SET TERM ; ^

COMMIT;
