-- Brings a database at script level 129 (VELK-129.SQL) to level 130.
-- The program runs it after its backup, behind "SET SQL DIALECT 3;" and a connect line. Every section
-- leaves its objects as the creation files make them and checks the system tables first, so a second
-- run changes nothing. The TBL_SCRIPTS row of the level stays the file's last statement.

-- An order made from a budget is a sale (TIPO_SAIDA "V"), as the order window makes a new order: the
-- orders converted before took no kind, and their NF-e would bill no ICMS
UPDATE TBL_OS SET TIPO_SAIDA = 'V' WHERE TIPO_SAIDA IS NULL OR TRIM(TIPO_SAIDA) = '';
COMMIT;

-- Printed notes: the note's own discount goes over what each line and sheet still bills, a typed ICMS
-- over the sheets in proportion to the ICMS their lines compute, and a sheet's ICMS base is that of its
-- taxed lines
SET TERM ^ ;

-- The ICMS of the live product lines of sheet PFOLHA, or with PFOLHA NULL of every open sheet of note PNF
-- (neither cancelled nor printed), each line's on its value less its own discount and its share of
-- PDESCONTO, the note's own discount these sheets carry, plus its own charges and its share of what
-- PENCARGOS, the charges these sheets carry, holds beyond the lines' own (the charges typed on the sheets).
-- The discount goes in proportion to what each line still bills (its value less its own discount), as a
-- sale's final discount is shared, the last line that bills something taking what rounding leaves; the
-- charges in proportion to the lines' values, the last line taking what rounding leaves. ENCARGOS: the
-- charges the lines' bases took; BASE_ICMS: the bases of the taxed lines (a rate above 0), as the NF-e's.
CREATE OR ALTER PROCEDURE ICMS_LINHAS_NF (PNF INTEGER, PFOLHA INTEGER, PDESCONTO NUMERIC(15,2),
    PENCARGOS NUMERIC(15,2))
RETURNS (ICMS NUMERIC(18,2), ENCARGOS NUMERIC(18,2), BASE_ICMS NUMERIC(18,2))
AS
  DECLARE VARIABLE LINHA INTEGER;
  DECLARE VARIABLE VALOR NUMERIC(18,2);
  DECLARE VARIABLE BASE NUMERIC(18,4);
  DECLARE VARIABLE DESC_LINHA NUMERIC(15,2);
  DECLARE VARIABLE ENC_LINHA NUMERIC(18,2);
  DECLARE VARIABLE PORC NUMERIC(18,4);
  DECLARE VARIABLE TOTAL NUMERIC(18,2);
  DECLARE VARIABLE LIQUIDO NUMERIC(18,2);
  DECLARE VARIABLE ULTIMA INTEGER;
  DECLARE VARIABLE RESTO_DESC INTEGER;
  DECLARE VARIABLE ENC_LINHAS NUMERIC(18,2);
  DECLARE VARIABLE RESTO NUMERIC(18,2);
  DECLARE VARIABLE PARTE NUMERIC(18,2);
  DECLARE VARIABLE PARTE_ENC NUMERIC(18,2);
  DECLARE VARIABLE DADO NUMERIC(18,2) = 0;
  DECLARE VARIABLE DADO_ENC NUMERIC(18,2) = 0;
BEGIN
  ICMS = 0;
  BASE_ICMS = 0;
  TOTAL = 0;
  LIQUIDO = 0;
  ENC_LINHAS = 0;
  -- the lines' values, what they still bill, their charges; the last line and the last one billing
  FOR SELECT P.CODIGO, ROUND(CAST(P.QTD AS NUMERIC(18,4)) * CAST(P.VL_UNIT AS NUMERIC(18,4)), 2), P.VL_DESC,
        P.VL_FRETE + P.VL_SEGURO + P.VL_OUTRA_DESPESA
      FROM TBL_PECA_NF P
      JOIN TBL_FORMULARIO F ON F.CODIGO = P.CHFORMULARIO
      WHERE P.CANCELADA = 'N'
        AND (F.CODIGO = :PFOLHA OR (:PFOLHA IS NULL AND F.CHNF = :PNF AND F.CANCELADA = 'N'
                                    AND NOT (F.IMPRESSA = 'S' AND F.IMP_VALOR_PROD IS NOT NULL)))
      ORDER BY F.NUM_NF, F.CODIGO, P.CODIGO
      INTO LINHA, VALOR, DESC_LINHA, ENC_LINHA
  DO
  BEGIN
    TOTAL = TOTAL + VALOR;
    ENC_LINHAS = ENC_LINHAS + ENC_LINHA;
    ULTIMA = LINHA;
    IF (VALOR - DESC_LINHA > 0) THEN
    BEGIN
      LIQUIDO = LIQUIDO + VALOR - DESC_LINHA;
      RESTO_DESC = LINHA;
    END
  END
  RESTO_DESC = COALESCE(RESTO_DESC, ULTIMA);
  RESTO = COALESCE(PENCARGOS, 0) - ENC_LINHAS;
  FOR SELECT P.CODIGO, ROUND(CAST(P.QTD AS NUMERIC(18,4)) * CAST(P.VL_UNIT AS NUMERIC(18,4)), 2),
        CAST(CAST(P.QTD AS NUMERIC(18,4)) * CAST(P.VL_UNIT AS NUMERIC(18,4)) AS NUMERIC(18,4)), P.VL_DESC,
        P.VL_FRETE + P.VL_SEGURO + P.VL_OUTRA_DESPESA, CAST(P.PORC_ICMS AS NUMERIC(18,4))
      FROM TBL_PECA_NF P
      JOIN TBL_FORMULARIO F ON F.CODIGO = P.CHFORMULARIO
      WHERE P.CANCELADA = 'N'
        AND (F.CODIGO = :PFOLHA OR (:PFOLHA IS NULL AND F.CHNF = :PNF AND F.CANCELADA = 'N'
                                    AND NOT (F.IMPRESSA = 'S' AND F.IMP_VALOR_PROD IS NOT NULL)))
      ORDER BY F.NUM_NF, F.CODIGO, P.CODIGO
      INTO LINHA, VALOR, BASE, DESC_LINHA, ENC_LINHA, PORC
  DO
  BEGIN
    PARTE = 0;
    IF (LINHA = RESTO_DESC) THEN
      PARTE = COALESCE(PDESCONTO, 0) - DADO;
    ELSE IF (LIQUIDO <> 0 AND VALOR - DESC_LINHA > 0) THEN
      PARTE = ROUND(COALESCE(PDESCONTO, 0) * (VALOR - DESC_LINHA) / LIQUIDO, 2);
    PARTE_ENC = 0;
    IF (TOTAL <> 0) THEN
      PARTE_ENC = IIF(LINHA = ULTIMA, RESTO - DADO_ENC, ROUND(RESTO * VALOR / TOTAL, 2));
    DADO = DADO + PARTE;
    DADO_ENC = DADO_ENC + PARTE_ENC;
    ICMS = ICMS + ROUND((BASE - DESC_LINHA - PARTE + ENC_LINHA + PARTE_ENC) * PORC / 100, 2);
    IF (PORC > 0) THEN BASE_ICMS = BASE_ICMS + VALOR - DESC_LINHA - PARTE + ENC_LINHA + PARTE_ENC;
  END
  ENCARGOS = ENC_LINHAS + DADO_ENC;
  SUSPEND;
END^

-- The page-by-page figures of the open sheets of note PNF (neither cancelled nor printed), in NUM_NF
-- order. PDESC_PROD and PDESC_SERV, what is left of the note's own discounts, go over the sheets in
-- proportion to what their lines still bill (their values less their own discounts), the last sheet that
-- bills something taking what rounding leaves, and each sheet's lines take its part for their ICMS
-- (ICMS_LINHAS_NF, with the sheet's charges). PICMS, what is left of an ICMS typed on the note (NULL when
-- none was typed), goes in proportion to the ICMS the sheets' lines compute, the last sheet computing some
-- taking the rest; when none computes any, as the product discount. With nothing to share over, the last
-- open sheet takes it all. VALOR_ICMS is the sheet's share of PICMS, or its lines' ICMS; BASE_ICMS its
-- taxed lines' bases.
CREATE OR ALTER PROCEDURE FOLHAS_ABERTAS_NF (PNF INTEGER, PDESC_PROD NUMERIC(15,2), PDESC_SERV NUMERIC(15,2),
    PICMS NUMERIC(15,2))
RETURNS (FOLHA INTEGER, DESC_PROD NUMERIC(18,2), DESC_SERV NUMERIC(18,2), VALOR_ICMS NUMERIC(18,2),
    BASE_ICMS NUMERIC(18,2))
AS
  DECLARE VARIABLE LIQ_PROD NUMERIC(18,2);
  DECLARE VARIABLE LIQ_SERV NUMERIC(18,2);
  DECLARE VARIABLE ENC_FOLHA NUMERIC(18,2);
  DECLARE VARIABLE ICMS_FOLHA NUMERIC(18,2);
  DECLARE VARIABLE ENC_ICMS NUMERIC(18,2);
  DECLARE VARIABLE T_PROD NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_SERV NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_ICMS NUMERIC(18,2) = 0;
  DECLARE VARIABLE ULTIMA INTEGER;
  DECLARE VARIABLE RESTO_PROD INTEGER;
  DECLARE VARIABLE RESTO_SERV INTEGER;
  DECLARE VARIABLE RESTO_ICMS INTEGER;
  DECLARE VARIABLE DADO_PROD NUMERIC(18,2);
  DECLARE VARIABLE DADO_SERV NUMERIC(18,2);
  DECLARE VARIABLE DADO_ICMS NUMERIC(18,2);
  DECLARE VARIABLE PASSO SMALLINT = 0;
BEGIN
  -- pass 0: what the sheets still bill; pass 1, for a typed ICMS: what their lines compute; pass 2: the
  -- figures
  WHILE (PASSO <= 2) DO
  BEGIN
    DADO_PROD = 0;
    DADO_SERV = 0;
    DADO_ICMS = 0;
    FOR SELECT F.CODIGO,
          (SELECT COALESCE(SUM(ROUND(CAST(P.QTD AS NUMERIC(18,4)) * CAST(P.VL_UNIT AS NUMERIC(18,4)), 2)
                               - P.VL_DESC), 0)
             FROM TBL_PECA_NF P WHERE P.CHFORMULARIO = F.CODIGO AND P.CANCELADA = 'N'),
          (SELECT COALESCE(SUM(ROUND(CAST(S.QTD AS NUMERIC(18,4)) * CAST(S.VL_UNIT AS NUMERIC(18,4)), 2)
                               - S.VL_DESC), 0)
             FROM TBL_SERVICO_NF S WHERE S.CHFORMULARIO = F.CODIGO AND S.CANCELADA = 'N'),
          -- the sheet's own charges and those its lines bring from their documents
          COALESCE(F.VL_FRETE, 0) + COALESCE(F.VL_SEGURO, 0) + COALESCE(F.VL_OUTRA_DESPESA, 0)
            + (SELECT COALESCE(SUM(P.VL_FRETE + P.VL_SEGURO + P.VL_OUTRA_DESPESA), 0) FROM TBL_PECA_NF P
                WHERE P.CHFORMULARIO = F.CODIGO AND P.CANCELADA = 'N')
        FROM TBL_FORMULARIO F
        WHERE F.CHNF = :PNF AND F.CANCELADA = 'N' AND NOT (F.IMPRESSA = 'S' AND F.IMP_VALOR_PROD IS NOT NULL)
        ORDER BY F.NUM_NF, F.CODIGO
        INTO FOLHA, LIQ_PROD, LIQ_SERV, ENC_FOLHA
    DO
    BEGIN
      IF (PASSO = 0) THEN
      BEGIN
        ULTIMA = FOLHA;
        IF (LIQ_PROD > 0) THEN
        BEGIN
          T_PROD = T_PROD + LIQ_PROD;
          RESTO_PROD = FOLHA;
        END
        IF (LIQ_SERV > 0) THEN
        BEGIN
          T_SERV = T_SERV + LIQ_SERV;
          RESTO_SERV = FOLHA;
        END
      END
      ELSE
      BEGIN
        DESC_PROD = 0;
        IF (FOLHA = RESTO_PROD) THEN
          DESC_PROD = COALESCE(PDESC_PROD, 0) - DADO_PROD;
        ELSE IF (T_PROD <> 0 AND LIQ_PROD > 0) THEN
          DESC_PROD = ROUND(COALESCE(PDESC_PROD, 0) * LIQ_PROD / T_PROD, 2);
        DADO_PROD = DADO_PROD + DESC_PROD;
        DESC_SERV = 0;
        IF (FOLHA = RESTO_SERV) THEN
          DESC_SERV = COALESCE(PDESC_SERV, 0) - DADO_SERV;
        ELSE IF (T_SERV <> 0 AND LIQ_SERV > 0) THEN
          DESC_SERV = ROUND(COALESCE(PDESC_SERV, 0) * LIQ_SERV / T_SERV, 2);
        DADO_SERV = DADO_SERV + DESC_SERV;
        SELECT L.ICMS, L.ENCARGOS, L.BASE_ICMS FROM ICMS_LINHAS_NF(:PNF, :FOLHA, :DESC_PROD, :ENC_FOLHA) L
          INTO ICMS_FOLHA, ENC_ICMS, BASE_ICMS;
        IF (PASSO = 1) THEN
        BEGIN
          IF (ICMS_FOLHA > 0) THEN
          BEGIN
            T_ICMS = T_ICMS + ICMS_FOLHA;
            RESTO_ICMS = FOLHA;
          END
        END
        ELSE
        BEGIN
          VALOR_ICMS = ICMS_FOLHA;
          IF (PICMS IS NOT NULL) THEN
          BEGIN
            VALOR_ICMS = 0;
            IF (T_ICMS <> 0) THEN
            BEGIN
              IF (FOLHA = RESTO_ICMS) THEN
                VALOR_ICMS = PICMS - DADO_ICMS;
              ELSE IF (ICMS_FOLHA > 0) THEN
                VALOR_ICMS = ROUND(PICMS * ICMS_FOLHA / T_ICMS, 2);
            END
            ELSE IF (FOLHA = RESTO_PROD) THEN
              VALOR_ICMS = PICMS - DADO_ICMS;
            ELSE IF (T_PROD <> 0 AND LIQ_PROD > 0) THEN
              VALOR_ICMS = ROUND(PICMS * LIQ_PROD / T_PROD, 2);
            DADO_ICMS = DADO_ICMS + VALOR_ICMS;
          END
          SUSPEND;
        END
      END
    END
    -- with nothing to share over, the last open sheet takes it all
    RESTO_PROD = COALESCE(RESTO_PROD, ULTIMA);
    RESTO_SERV = COALESCE(RESTO_SERV, ULTIMA);
    PASSO = IIF(PASSO = 0 AND PICMS IS NULL, 2, PASSO + 1);
  END
END^

-- The totals printed on one sheet of a printed note. A printed sheet gives the figures it was printed
-- with (kept by its trigger), whatever happened to the note's other sheets since. The note's other live
-- sheets, in NUM_NF order, share what the printed ones did not carry: with TOTALIZADO_NF "TODAS" (or
-- none) each sheet carries its own lines, their discounts and its charges, and its share of the rest of
-- the note's own discounts and typed ICMS (FOLHAS_ABERTAS_NF); otherwise the last open sheet carries the
-- rest of the whole note and the others zeros. A sheet's charges are its own and those of its lines. A
-- line's ICMS base is its value less its discount and its share of the note's own discount, plus its
-- charges and its share of those typed on the sheets (ICMS_LINHAS_NF); the sheet's base is that of its
-- taxed lines, as the NF-e's. The note's ICMS typed stands for the lines'. A printed sheet keeps the base
-- it was printed with. A cancelled sheet carries nothing.
CREATE OR ALTER PROCEDURE CALCULA_NF (CODIGO INTEGER)
RETURNS (
  VALOR_PROD        NUMERIC(15,2),
  DESC_PROD         NUMERIC(15,2),
  VALOR_SERV        NUMERIC(15,2),
  DESC_SERV         NUMERIC(15,2),
  BASE_ICMS         NUMERIC(15,2),
  VALOR_ICMS        NUMERIC(15,2),
  SUB_TOTAL_PROD    NUMERIC(15,2),
  BASE_ISS          NUMERIC(15,2),
  PORC_ISS          NUMERIC(15,2),
  VALOR_ISS         NUMERIC(15,2),
  VALOR_ISS_RETIDO  NUMERIC(15,2),
  SUB_TOTAL_SERV    NUMERIC(15,2),
  VL_FRETE          NUMERIC(15,2),
  VL_SEGURO         NUMERIC(15,2),
  VL_OUTRA_DESPESA  NUMERIC(15,2),
  TOTAL_NF          NUMERIC(15,2))
AS
  DECLARE VARIABLE NF INTEGER;
  DECLARE VARIABLE CANCELADA CHAR(1);
  DECLARE VARIABLE IMPRESSA CHAR(1);
  DECLARE VARIABLE MODO VARCHAR(100);
  DECLARE VARIABLE ULTIMA INTEGER;
  DECLARE VARIABLE FOLHA INTEGER;
  DECLARE VARIABLE ABERTA SMALLINT;
  DECLARE VARIABLE NOTA_DESC_PROD NUMERIC(15,2);
  DECLARE VARIABLE NOTA_DESC_SERV NUMERIC(15,2);
  DECLARE VARIABLE NOTA_ICMS NUMERIC(15,2);
  DECLARE VARIABLE ICMS_DIGITADO SMALLINT;
  DECLARE VARIABLE NOTA_PORC_ISS NUMERIC(15,2);
  DECLARE VARIABLE NOTA_PORC_RETIDO NUMERIC(15,2);
  DECLARE VARIABLE I_VALOR_PROD NUMERIC(15,2);
  DECLARE VARIABLE I_DESC_PROD NUMERIC(15,2);
  DECLARE VARIABLE I_VALOR_SERV NUMERIC(15,2);
  DECLARE VARIABLE I_DESC_SERV NUMERIC(15,2);
  DECLARE VARIABLE I_VALOR_ICMS NUMERIC(15,2);
  DECLARE VARIABLE I_PORC_ISS NUMERIC(15,2);
  DECLARE VARIABLE I_VALOR_ISS NUMERIC(15,2);
  DECLARE VARIABLE I_VALOR_ISS_RETIDO NUMERIC(15,2);
  DECLARE VARIABLE I_FRETE NUMERIC(15,2);
  DECLARE VARIABLE I_SEGURO NUMERIC(15,2);
  DECLARE VARIABLE I_OUTRA NUMERIC(15,2);
  DECLARE VARIABLE I_BASE_ICMS NUMERIC(15,2);
  DECLARE VARIABLE BASE_IMPRESSA NUMERIC(15,2);
  DECLARE VARIABLE L_ICMS NUMERIC(18,2);
  DECLARE VARIABLE L_ENCARGOS NUMERIC(18,2);
  DECLARE VARIABLE L_BASE NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_PROD NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_DESC_PROD NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_SERV NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_DESC_SERV NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_ICMS NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_FRETE NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_SEGURO NUMERIC(18,2) = 0;
  DECLARE VARIABLE P_OUTRA NUMERIC(18,2) = 0;
  DECLARE VARIABLE F_PROD NUMERIC(18,2);
  DECLARE VARIABLE F_SERV NUMERIC(18,2);
  DECLARE VARIABLE F_FRETE NUMERIC(18,2);
  DECLARE VARIABLE F_SEGURO NUMERIC(18,2);
  DECLARE VARIABLE F_OUTRA NUMERIC(18,2);
  DECLARE VARIABLE F_DESC_P NUMERIC(18,2);
  DECLARE VARIABLE F_DESC_S NUMERIC(18,2);
  DECLARE VARIABLE T_DESC_P NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_DESC_S NUMERIC(18,2) = 0;
  DECLARE VARIABLE PI_DESC_P NUMERIC(18,2) = 0;
  DECLARE VARIABLE PI_DESC_S NUMERIC(18,2) = 0;
  DECLARE VARIABLE O_DESC_P NUMERIC(18,2) = 0;
  DECLARE VARIABLE O_DESC_S NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_PROD NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_SERV NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_FRETE NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_SEGURO NUMERIC(18,2) = 0;
  DECLARE VARIABLE T_OUTRA NUMERIC(18,2) = 0;
  DECLARE VARIABLE O_PROD NUMERIC(18,2) = 0;
  DECLARE VARIABLE O_SERV NUMERIC(18,2) = 0;
  DECLARE VARIABLE O_FRETE NUMERIC(18,2) = 0;
  DECLARE VARIABLE O_SEGURO NUMERIC(18,2) = 0;
  DECLARE VARIABLE O_OUTRA NUMERIC(18,2) = 0;
BEGIN
  VALOR_PROD = 0;
  DESC_PROD = 0;
  VALOR_SERV = 0;
  DESC_SERV = 0;
  VALOR_ICMS = 0;
  PORC_ISS = 0;
  VALOR_ISS = NULL;
  VALOR_ISS_RETIDO = NULL;
  VL_FRETE = 0;
  VL_SEGURO = 0;
  VL_OUTRA_DESPESA = 0;

  SELECT F.CHNF, F.CANCELADA, F.IMPRESSA, COALESCE(N.DESC_PROD, 0), COALESCE(N.DESC_SERV, 0),
      COALESCE(N.VALOR_ICMS, 0), COALESCE(N.PORC_ISS, 0), COALESCE(N.PORC_ISS_RETIDO, 0),
      F.IMP_VALOR_PROD, F.IMP_DESC_PROD, F.IMP_VALOR_SERV, F.IMP_DESC_SERV, F.IMP_VALOR_ICMS,
      F.IMP_PORC_ISS, F.IMP_VALOR_ISS, F.IMP_VALOR_ISS_RETIDO, F.IMP_VL_FRETE, F.IMP_VL_SEGURO,
      F.IMP_VL_OUTRA_DESPESA, F.IMP_BASE_ICMS
    FROM TBL_FORMULARIO F
    JOIN TBL_NF N ON N.CODIGO = F.CHNF
    WHERE F.CODIGO = :CODIGO
    INTO NF, CANCELADA, IMPRESSA, NOTA_DESC_PROD, NOTA_DESC_SERV, NOTA_ICMS, NOTA_PORC_ISS, NOTA_PORC_RETIDO,
      I_VALOR_PROD, I_DESC_PROD, I_VALOR_SERV, I_DESC_SERV, I_VALOR_ICMS, I_PORC_ISS, I_VALOR_ISS,
      I_VALOR_ISS_RETIDO, I_FRETE, I_SEGURO, I_OUTRA, I_BASE_ICMS;

  IF (NF IS NOT NULL AND CANCELADA = 'N' AND IMPRESSA = 'S' AND I_VALOR_PROD IS NOT NULL) THEN
  BEGIN
    -- What the paper says.
    VALOR_PROD = I_VALOR_PROD;
    DESC_PROD = COALESCE(I_DESC_PROD, 0);
    VALOR_SERV = COALESCE(I_VALOR_SERV, 0);
    DESC_SERV = COALESCE(I_DESC_SERV, 0);
    VALOR_ICMS = COALESCE(I_VALOR_ICMS, 0);
    PORC_ISS = COALESCE(I_PORC_ISS, 0);
    VALOR_ISS = COALESCE(I_VALOR_ISS, 0);
    VALOR_ISS_RETIDO = COALESCE(I_VALOR_ISS_RETIDO, 0);
    VL_FRETE = COALESCE(I_FRETE, 0);
    VL_SEGURO = COALESCE(I_SEGURO, 0);
    VL_OUTRA_DESPESA = COALESCE(I_OUTRA, 0);
    -- printed before the base was kept: its products less their discounts
    BASE_IMPRESSA = COALESCE(I_BASE_ICMS, VALOR_PROD - DESC_PROD);
  END
  ELSE IF (NF IS NOT NULL AND CANCELADA = 'N') THEN
  BEGIN
    -- What the live printed sheets carried already.
    SELECT COALESCE(SUM(IMP_VALOR_PROD), 0), COALESCE(SUM(IMP_DESC_PROD), 0),
        COALESCE(SUM(IMP_VALOR_SERV), 0), COALESCE(SUM(IMP_DESC_SERV), 0), COALESCE(SUM(IMP_VALOR_ICMS), 0),
        COALESCE(SUM(IMP_VL_FRETE), 0), COALESCE(SUM(IMP_VL_SEGURO), 0), COALESCE(SUM(IMP_VL_OUTRA_DESPESA), 0)
      FROM TBL_FORMULARIO
      WHERE CHNF = :NF AND CANCELADA = 'N' AND IMPRESSA = 'S' AND IMP_VALOR_PROD IS NOT NULL
      INTO P_PROD, P_DESC_PROD, P_SERV, P_DESC_SERV, P_ICMS, P_FRETE, P_SEGURO, P_OUTRA;

    SELECT FIRST 1 CODIGO FROM TBL_FORMULARIO
      WHERE CHNF = :NF AND CANCELADA = 'N' AND NOT (IMPRESSA = 'S' AND IMP_VALOR_PROD IS NOT NULL)
      ORDER BY NUM_NF DESC, CODIGO DESC
      INTO ULTIMA;

    MODO = 'TODAS';
    SELECT COALESCE(NULLIF(TRIM(VALOR_CONFIG), ''), 'TODAS') FROM TBL_CONFIG
      WHERE ITEM_CONFIG = 'TOTALIZADO_NF'
      INTO MODO;

    IF (MODO = 'TODAS' OR CODIGO = ULTIMA) THEN
    BEGIN
      -- Each live sheet's own values; the sums over all of them and over the open ones.
      FOR SELECT F.CODIGO, IIF(F.IMPRESSA = 'S' AND F.IMP_VALOR_PROD IS NOT NULL, 0, 1),
          -- the sheet's own charges and those its lines bring from their documents
          COALESCE(F.VL_FRETE, 0) + (SELECT COALESCE(SUM(P.VL_FRETE), 0) FROM TBL_PECA_NF P
                                      WHERE P.CHFORMULARIO = F.CODIGO AND P.CANCELADA = 'N'),
          COALESCE(F.VL_SEGURO, 0) + (SELECT COALESCE(SUM(P.VL_SEGURO), 0) FROM TBL_PECA_NF P
                                       WHERE P.CHFORMULARIO = F.CODIGO AND P.CANCELADA = 'N'),
          COALESCE(F.VL_OUTRA_DESPESA, 0) + (SELECT COALESCE(SUM(P.VL_OUTRA_DESPESA), 0) FROM TBL_PECA_NF P
                                              WHERE P.CHFORMULARIO = F.CODIGO AND P.CANCELADA = 'N'),
          (SELECT COALESCE(SUM(ROUND(CAST(P.QTD AS NUMERIC(18,4)) * CAST(P.VL_UNIT AS NUMERIC(18,4)), 2)), 0)
             FROM TBL_PECA_NF P WHERE P.CHFORMULARIO = F.CODIGO AND P.CANCELADA = 'N'),
          (SELECT COALESCE(SUM(ROUND(CAST(S.QTD AS NUMERIC(18,4)) * CAST(S.VL_UNIT AS NUMERIC(18,4)), 2)), 0)
             FROM TBL_SERVICO_NF S WHERE S.CHFORMULARIO = F.CODIGO AND S.CANCELADA = 'N'),
          (SELECT COALESCE(SUM(P.VL_DESC), 0)
             FROM TBL_PECA_NF P WHERE P.CHFORMULARIO = F.CODIGO AND P.CANCELADA = 'N'),
          (SELECT COALESCE(SUM(S.VL_DESC), 0)
             FROM TBL_SERVICO_NF S WHERE S.CHFORMULARIO = F.CODIGO AND S.CANCELADA = 'N')
        FROM TBL_FORMULARIO F
        WHERE F.CHNF = :NF AND F.CANCELADA = 'N'
        ORDER BY F.NUM_NF, F.CODIGO
        INTO FOLHA, ABERTA, F_FRETE, F_SEGURO, F_OUTRA, F_PROD, F_SERV, F_DESC_P, F_DESC_S
      DO
      BEGIN
        T_PROD = T_PROD + F_PROD;
        T_SERV = T_SERV + F_SERV;
        T_FRETE = T_FRETE + F_FRETE;
        T_SEGURO = T_SEGURO + F_SEGURO;
        T_OUTRA = T_OUTRA + F_OUTRA;
        T_DESC_P = T_DESC_P + F_DESC_P;
        T_DESC_S = T_DESC_S + F_DESC_S;
        IF (ABERTA = 0) THEN
        BEGIN
          PI_DESC_P = PI_DESC_P + F_DESC_P;
          PI_DESC_S = PI_DESC_S + F_DESC_S;
        END
        IF (FOLHA = CODIGO) THEN
        BEGIN
          O_PROD = F_PROD;
          O_SERV = F_SERV;
          O_FRETE = F_FRETE;
          O_SEGURO = F_SEGURO;
          O_OUTRA = F_OUTRA;
          O_DESC_P = F_DESC_P;
          O_DESC_S = F_DESC_S;
        END
      END

      -- What the note has left to carry after its printed sheets: of its own discounts, what the printed
      -- sheets did not carry besides their lines' discounts.
      ICMS_DIGITADO = IIF(NOTA_ICMS <> 0, 1, 0);
      NOTA_DESC_PROD = NOTA_DESC_PROD - (P_DESC_PROD - PI_DESC_P);
      NOTA_DESC_SERV = NOTA_DESC_SERV - (P_DESC_SERV - PI_DESC_S);
      IF (ICMS_DIGITADO = 1) THEN NOTA_ICMS = NOTA_ICMS - P_ICMS;

      IF (MODO = 'TODAS') THEN
      BEGIN
        VALOR_PROD = O_PROD;
        VALOR_SERV = O_SERV;
        VL_FRETE = O_FRETE;
        VL_SEGURO = O_SEGURO;
        VL_OUTRA_DESPESA = O_OUTRA;
        -- this sheet's share of the note's own discounts and typed ICMS, its lines' ICMS and base
        SELECT A.DESC_PROD, A.DESC_SERV, A.VALOR_ICMS, A.BASE_ICMS
          FROM FOLHAS_ABERTAS_NF(:NF, :NOTA_DESC_PROD, :NOTA_DESC_SERV,
                                 IIF(:ICMS_DIGITADO = 1, :NOTA_ICMS, NULL)) A
          WHERE A.FOLHA = :CODIGO
          INTO DESC_PROD, DESC_SERV, VALOR_ICMS, L_BASE;
        DESC_PROD = DESC_PROD + O_DESC_P;
        DESC_SERV = DESC_SERV + O_DESC_S;
      END
      ELSE
      BEGIN
        VALOR_PROD = T_PROD - P_PROD;
        VALOR_SERV = T_SERV - P_SERV;
        VL_FRETE = T_FRETE - P_FRETE;
        VL_SEGURO = T_SEGURO - P_SEGURO;
        VL_OUTRA_DESPESA = T_OUTRA - P_OUTRA;
        DESC_PROD = NOTA_DESC_PROD + T_DESC_P - PI_DESC_P;
        DESC_SERV = NOTA_DESC_SERV + T_DESC_S - PI_DESC_S;
        -- the open sheets' lines' ICMS with what is left of the note's own discount and the charges
        SELECT L.ICMS, L.ENCARGOS, L.BASE_ICMS FROM ICMS_LINHAS_NF(:NF, NULL, :NOTA_DESC_PROD,
                                                                 :VL_FRETE + :VL_SEGURO + :VL_OUTRA_DESPESA) L
          INTO L_ICMS, L_ENCARGOS, L_BASE;
        VALOR_ICMS = IIF(ICMS_DIGITADO = 0, L_ICMS, NOTA_ICMS);
      END
      PORC_ISS = NOTA_PORC_ISS;
    END
  END

  SUB_TOTAL_PROD = VALOR_PROD - DESC_PROD;
  BASE_ICMS = COALESCE(BASE_IMPRESSA, L_BASE);
  SUB_TOTAL_SERV = VALOR_SERV - DESC_SERV;
  BASE_ISS = SUB_TOTAL_SERV;
  IF (VALOR_ISS IS NULL) THEN VALOR_ISS = ROUND(BASE_ISS * PORC_ISS / 100, 2);
  IF (VALOR_ISS_RETIDO IS NULL) THEN VALOR_ISS_RETIDO = ROUND(BASE_ISS * COALESCE(NOTA_PORC_RETIDO, 0) / 100, 2);
  TOTAL_NF = SUB_TOTAL_PROD + SUB_TOTAL_SERV + VL_FRETE + VL_SEGURO + VL_OUTRA_DESPESA - VALOR_ISS_RETIDO;
  SUSPEND;
END^

SET TERM ; ^
COMMIT;

-- Printed notes: a line of an open sheet copied before the lines took their document's charges gets its
-- freight, insurance and other charges from its order's or sale's line of that product, when that line
-- is the only one of the product in the document and the sheet has no charges typed (typed on the sheet,
-- they would be billed twice). Printed and cancelled sheets keep what they were printed with.
SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE VARIABLE LINHA INTEGER;
  DECLARE VARIABLE FRETE NUMERIC(15,2);
  DECLARE VARIABLE SEGURO NUMERIC(15,2);
  DECLARE VARIABLE OUTRA NUMERIC(15,2);
BEGIN
  FOR SELECT L.CODIGO, MAX(COALESCE(D.VL_FRETE, 0)), MAX(COALESCE(D.VL_SEGURO, 0)),
        MAX(COALESCE(D.VL_OUTRASDESPESAS, 0))
      FROM TBL_PECA_NF L
      JOIN TBL_FORMULARIO F ON F.CODIGO = L.CHFORMULARIO
      JOIN TBL_PECA D ON D.CHOS = L.CHOS AND D.CHPRODUTO = L.CHPRODUTO
      WHERE L.CHVENDA IS NULL AND L.CANCELADA = 'N' AND F.CANCELADA = 'N' AND F.IMPRESSA = 'N'
        AND L.VL_FRETE = 0 AND L.VL_SEGURO = 0 AND L.VL_OUTRA_DESPESA = 0
        AND COALESCE(F.VL_FRETE, 0) = 0 AND COALESCE(F.VL_SEGURO, 0) = 0 AND COALESCE(F.VL_OUTRA_DESPESA, 0) = 0
      GROUP BY L.CODIGO
      HAVING COUNT(*) = 1
      INTO :LINHA, :FRETE, :SEGURO, :OUTRA
  DO
    IF (FRETE <> 0 OR SEGURO <> 0 OR OUTRA <> 0) THEN
      UPDATE TBL_PECA_NF SET VL_FRETE = :FRETE, VL_SEGURO = :SEGURO, VL_OUTRA_DESPESA = :OUTRA
        WHERE CODIGO = :LINHA;
  FOR SELECT L.CODIGO, MAX(COALESCE(D.VL_FRETE, 0)), MAX(COALESCE(D.VL_SEGURO, 0)),
        MAX(COALESCE(D.VL_OUTRASDESPESAS, 0))
      FROM TBL_PECA_NF L
      JOIN TBL_FORMULARIO F ON F.CODIGO = L.CHFORMULARIO
      JOIN TBL_ITENS_VENDA D ON D.CHVENDA = L.CHVENDA AND D.CHPRODUTO = L.CHPRODUTO
      WHERE L.CHOS IS NULL AND L.CANCELADA = 'N' AND F.CANCELADA = 'N' AND F.IMPRESSA = 'N'
        AND L.VL_FRETE = 0 AND L.VL_SEGURO = 0 AND L.VL_OUTRA_DESPESA = 0
        AND COALESCE(F.VL_FRETE, 0) = 0 AND COALESCE(F.VL_SEGURO, 0) = 0 AND COALESCE(F.VL_OUTRA_DESPESA, 0) = 0
      GROUP BY L.CODIGO
      HAVING COUNT(*) = 1
      INTO :LINHA, :FRETE, :SEGURO, :OUTRA
  DO
    IF (FRETE <> 0 OR SEGURO <> 0 OR OUTRA <> 0) THEN
      UPDATE TBL_PECA_NF SET VL_FRETE = :FRETE, VL_SEGURO = :SEGURO, VL_OUTRA_DESPESA = :OUTRA
        WHERE CODIGO = :LINHA;
END^

SET TERM ; ^
COMMIT;

-- Commissions of cancelled sales and orders: a payment holding one keeps the document from being
-- cancelled, as it keeps a sale from becoming a return, with a sentence naming the payment and why; a
-- payment takes no row of a cancelled document
-- A cancelled order or sale earns no commission: one whose commission a payment holds is not cancelled
-- (the trigger names the payment and why), and a payment takes no row of a cancelled one.
CREATE OR ALTER EXCEPTION EX_COMISSAO_VINCULADA
  'A comissão deste documento está num pagamento de comissão e ele não pode ser cancelado!';
CREATE OR ALTER EXCEPTION EX_COMISSAO_CANCELADA
  'Um documento cancelado não tem comissão a pagar!';
COMMIT;

SET TERM ^ ;

-- Why sale PVENDA, or else order POS, cannot PACAO ("ser cancelada", "passar a Devolução"): a commission
-- of it that a payment holds, its salesperson rows first, then the order's service rows; a paid payment
-- before one that made its movement, before any other. Only a payment without a movement lets the row
-- go: the sentence says so. MOTIVO is NULL when no payment holds one.
CREATE OR ALTER PROCEDURE COMISSAO_VINCULADA (PVENDA INTEGER, POS INTEGER, PACAO VARCHAR(40))
RETURNS (MOTIVO VARCHAR(500))
AS
  DECLARE VARIABLE DOC VARCHAR(40);
  DECLARE VARIABLE DE VARCHAR(20);
  DECLARE VARIABLE NOME VARCHAR(60);
  DECLARE VARIABLE PAGAMENTO INTEGER;
  DECLARE VARIABLE PAGO CHAR(1);
  DECLARE VARIABLE MOVIMENTO INTEGER;
BEGIN
  MOTIVO = NULL;
  DE = 'vendedor';
  NOME = 'pagamento de vendedor';
  IF (PVENDA IS NOT NULL) THEN
  BEGIN
    DOC = 'A venda nº ' || PVENDA;
    SELECT FIRST 1 V.CHCOMISSAOVEND, C.PAG, COALESCE(C.CHMOVIMENTO, 0)
      FROM TBL_VENDEDORES_VENDA V
      LEFT JOIN TBL_COMISSAOVEND C ON C.CODIGO = V.CHCOMISSAOVEND
      WHERE V.CHVENDA = :PVENDA AND V.CHCOMISSAOVEND IS NOT NULL
      ORDER BY IIF(C.PAG = 'S', 0, 1), IIF(COALESCE(C.CHMOVIMENTO, 0) >= 1, 0, 1), V.CHCOMISSAOVEND
      INTO PAGAMENTO, PAGO, MOVIMENTO;
  END
  ELSE
  BEGIN
    DOC = 'A O.S. nº ' || POS;
    SELECT FIRST 1 V.CHCOMISSAOVEND, C.PAG, COALESCE(C.CHMOVIMENTO, 0)
      FROM TBL_VENDEDORES_OS V
      LEFT JOIN TBL_COMISSAOVEND C ON C.CODIGO = V.CHCOMISSAOVEND
      WHERE V.CHOS = :POS AND V.CHCOMISSAOVEND IS NOT NULL
      ORDER BY IIF(C.PAG = 'S', 0, 1), IIF(COALESCE(C.CHMOVIMENTO, 0) >= 1, 0, 1), V.CHCOMISSAOVEND
      INTO PAGAMENTO, PAGO, MOVIMENTO;
    IF (PAGAMENTO IS NULL) THEN
    BEGIN
      DE = 'serviço';
      NOME = 'pagamento de comissão de serviço';
      SELECT FIRST 1 F.CHCOMISSAOFUNC, C.PAG, COALESCE(C.CHMOVIMENTO, 0)
        FROM TBL_SERVFUNC F
        JOIN TBL_SERVICO S ON S.CODIGO = F.CHSERVICO
        LEFT JOIN TBL_COMISSAOFUNC C ON C.CODIGO = F.CHCOMISSAOFUNC
        WHERE S.CHOS = :POS AND F.CHCOMISSAOFUNC IS NOT NULL
        ORDER BY IIF(C.PAG = 'S', 0, 1), IIF(COALESCE(C.CHMOVIMENTO, 0) >= 1, 0, 1), F.CHCOMISSAOFUNC
        INTO PAGAMENTO, PAGO, MOVIMENTO;
    END
  END
  IF (PAGAMENTO IS NOT NULL) THEN
  BEGIN
    IF (PAGO = 'S') THEN
      MOTIVO = DOC || ' tem comissão de ' || DE || ' já paga (' || NOME || ' nº ' || PAGAMENTO
               || ') e não pode ' || PACAO || '!';
    ELSE IF (MOVIMENTO >= 1) THEN
      MOTIVO = DOC || ' tem comissão de ' || DE || ' no ' || NOME || ' nº ' || PAGAMENTO
               || ', que já gerou movimentação financeira, e não pode ' || PACAO || '!';
    ELSE
      MOTIVO = DOC || ' tem comissão de ' || DE || ' no ' || NOME || ' nº ' || PAGAMENTO
               || ' e não pode ' || PACAO || '! Retire-a desse pagamento ("Remover Registro") para '
               || 'liberá-la.';
  END
  SUSPEND;
END^

-- A cancelled order earns no commission: one whose salesperson or service commission a payment holds
-- stays an order (COMISSAO_VINCULADA names the payment and why). Its commission rows are read under a
-- lock, so no payment takes one while the cancellation is being written.
CREATE OR ALTER TRIGGER TBL_OS_CANCELADA_COMISSAO FOR TBL_OS
ACTIVE BEFORE UPDATE POSITION 5
AS
DECLARE VARIABLE LINHA INTEGER;
DECLARE VARIABLE SERVICO INTEGER;
DECLARE VARIABLE MOTIVO VARCHAR(500);
BEGIN
  IF (NEW.CANCELADA = 'S' AND OLD.CANCELADA IS DISTINCT FROM 'S') THEN
  BEGIN
    FOR SELECT CODIGO FROM TBL_VENDEDORES_OS WHERE CHOS = NEW.CODIGO WITH LOCK INTO :LINHA DO
      LINHA = NULL;
    FOR SELECT CODIGO FROM TBL_SERVICO WHERE CHOS = NEW.CODIGO INTO :SERVICO DO
      FOR SELECT CODIGO FROM TBL_SERVFUNC WHERE CHSERVICO = :SERVICO WITH LOCK INTO :LINHA DO
        LINHA = NULL;
    SELECT MOTIVO FROM COMISSAO_VINCULADA(NULL, NEW.CODIGO, 'ser cancelada') INTO :MOTIVO;
    IF (MOTIVO IS NOT NULL) THEN
      EXCEPTION EX_COMISSAO_VINCULADA MOTIVO;
  END
END^

-- A payment takes no row of a cancelled order.
CREATE OR ALTER TRIGGER TBL_SERVFUNC_CANCELADA FOR TBL_SERVFUNC
ACTIVE BEFORE INSERT OR UPDATE POSITION 3
AS
DECLARE VARIABLE OS INTEGER;
BEGIN
  IF (NEW.CHCOMISSAOFUNC IS NOT NULL AND (INSERTING OR OLD.CHCOMISSAOFUNC IS NULL)) THEN
  BEGIN
    SELECT O.CODIGO FROM TBL_SERVICO S JOIN TBL_OS O ON O.CODIGO = S.CHOS
      WHERE S.CODIGO = NEW.CHSERVICO AND O.CANCELADA = 'S'
      INTO :OS;
    IF (OS IS NOT NULL) THEN
      EXCEPTION EX_COMISSAO_CANCELADA 'A O.S. nº ' || OS || ' está cancelada: sua comissão não pode '
        || 'ser paga!';
  END
END^

-- A payment takes no row of a cancelled order.
CREATE OR ALTER TRIGGER TBL_VENDEDORES_OS_CANCELADA FOR TBL_VENDEDORES_OS
ACTIVE BEFORE INSERT OR UPDATE POSITION 3
AS
BEGIN
  IF (NEW.CHCOMISSAOVEND IS NOT NULL AND (INSERTING OR OLD.CHCOMISSAOVEND IS NULL)
      AND EXISTS (SELECT 1 FROM TBL_OS WHERE CODIGO = NEW.CHOS AND CANCELADA = 'S')) THEN
    EXCEPTION EX_COMISSAO_CANCELADA 'A O.S. nº ' || NEW.CHOS || ' está cancelada: sua comissão não pode '
      || 'ser paga!';
END^

-- A sale made a return to the supplier keeps no salesperson, and a cancelled one earns no commission: a
-- row a payment holds refuses either, naming the payment and why (COMISSAO_VINCULADA); a return's open
-- rows go (TBL_VENDA_AU_DEVOLUCAO), a cancelled sale's stay out of the pickers and reports. The rows are
-- read under a lock, so no payment takes one while the change is being written.
CREATE OR ALTER TRIGGER TBL_VENDA_COMISSAO FOR TBL_VENDA
ACTIVE BEFORE UPDATE POSITION 3
AS
DECLARE VARIABLE ACAO VARCHAR(40);
DECLARE VARIABLE LINHA INTEGER;
DECLARE VARIABLE MOTIVO VARCHAR(500);
BEGIN
  IF (NEW.TIPO_SAIDA = 'D' AND OLD.TIPO_SAIDA IS DISTINCT FROM 'D') THEN
    ACAO = 'passar a Devolução';
  ELSE IF (NEW.CANCELADA = 'S' AND OLD.CANCELADA IS DISTINCT FROM 'S') THEN
    ACAO = 'ser cancelada';
  IF (ACAO IS NOT NULL) THEN
  BEGIN
    FOR SELECT CODIGO FROM TBL_VENDEDORES_VENDA WHERE CHVENDA = NEW.CODIGO WITH LOCK INTO :LINHA DO
      LINHA = NULL;
    SELECT MOTIVO FROM COMISSAO_VINCULADA(NEW.CODIGO, NULL, :ACAO) INTO :MOTIVO;
    IF (MOTIVO IS NOT NULL AND ACAO = 'ser cancelada') THEN
      EXCEPTION EX_COMISSAO_VINCULADA MOTIVO;
    IF (MOTIVO IS NOT NULL) THEN
      EXCEPTION EX_VENDEDOR_DEVOLUCAO MOTIVO;
  END
END^

-- A payment takes no row of a cancelled sale.
CREATE OR ALTER TRIGGER TBL_VENDEDORES_VENDA_CANCELADA FOR TBL_VENDEDORES_VENDA
ACTIVE BEFORE INSERT OR UPDATE POSITION 3
AS
BEGIN
  IF (NEW.CHCOMISSAOVEND IS NOT NULL AND (INSERTING OR OLD.CHCOMISSAOVEND IS NULL)
      AND EXISTS (SELECT 1 FROM TBL_VENDA WHERE CODIGO = NEW.CHVENDA AND CANCELADA = 'S')) THEN
    EXCEPTION EX_COMISSAO_CANCELADA 'A venda nº ' || NEW.CHVENDA || ' está cancelada: sua comissão não pode '
      || 'ser paga!';
END^

-- The return's own refusal is TBL_VENDA_COMISSAO's now.
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TBL_VENDA_DEVOLUCAO')) THEN
    EXECUTE STATEMENT 'DROP TRIGGER TBL_VENDA_DEVOLUCAO';
END^

SET TERM ; ^
COMMIT;

-- Slips: a cancelled slip the bank collected anyway settled with the date and the amount received; a
-- whole order's or sale's slips cancelled when it is marked cancelled or its total changes; a borderô
-- title settled tells its live slips as open at the bank; installments named by number and movement code
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'TBL_BOLETO' AND RDB$FIELD_NAME = 'DATA_BAIXA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TBL_BOLETO ADD DATA_BAIXA DATE';
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'TBL_BOLETO' AND RDB$FIELD_NAME = 'VALOR_BAIXA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TBL_BOLETO ADD VALOR_BAIXA NUMERIC(15,2)';
END^

SET TERM ; ^
COMMIT;

CREATE OR ALTER EXCEPTION EX_BOLETO_CANCELADO
  'Este boleto está cancelado: não pode ser impresso e só é baixado com a data e o valor recebidos pelo banco.';
COMMIT;

SET TERM ^ ;

-- The live slips "Gera Boleto" made for a whole order (PORIGEM "O") or sale ("V"): ORIGEM_GERAL and
-- CH_ORIGEM, no items (a slip with items follows its installments). PEVENTO is what befell the document:
-- deleted ("E") or cancelled ("C") cancels them, its total gone from PVALOR_ANTES to PVALOR_DEPOIS ("V")
-- cancels those that no longer show it (CANCELA_BOLETO); paid ("P") leaves them open at the bank
-- (AVISA_BOLETO_ABERTO).
CREATE OR ALTER PROCEDURE BOLETOS_DOCUMENTO (PORIGEM CHAR(1), PDOCUMENTO INTEGER, PEVENTO CHAR(1),
  PVALOR_ANTES NUMERIC(15,2), PVALOR_DEPOIS NUMERIC(15,2))
AS
  DECLARE VARIABLE BOLETO INTEGER;
  DECLARE VARIABLE VALOR NUMERIC(15,2);
  DECLARE VARIABLE DOCUMENTO VARCHAR(30);
BEGIN
  DOCUMENTO = 'venda nº ' || PDOCUMENTO;
  IF (PORIGEM = 'O') THEN DOCUMENTO = 'O.S. nº ' || PDOCUMENTO;
  FOR SELECT B.CODIGO, B.VALOR FROM TBL_BOLETO B
      WHERE B.ORIGEM_GERAL = :PORIGEM AND B.CH_ORIGEM = :PDOCUMENTO
        AND NOT EXISTS (SELECT 1 FROM TBL_ITENS_BOLETO I WHERE I.CHBOLETO = B.CODIGO)
      INTO :BOLETO, :VALOR DO
    IF (PEVENTO = 'E') THEN
      EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'a ' || :DOCUMENTO || ' foi excluída', NULL, NULL, NULL, NULL);
    ELSE IF (PEVENTO = 'C') THEN
      EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'a ' || :DOCUMENTO || ' foi cancelada', NULL, NULL, NULL, NULL);
    ELSE IF (PEVENTO = 'V') THEN
    BEGIN
      IF (PVALOR_DEPOIS IS DISTINCT FROM VALOR) THEN
        EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'o valor da ' || :DOCUMENTO, NULL, NULL,
                                         :PVALOR_ANTES, :PVALOR_DEPOIS);
    END
    ELSE IF (PEVENTO = 'P') THEN
      EXECUTE PROCEDURE AVISA_BOLETO_ABERTO(:BOLETO, 'a ' || :DOCUMENTO || ' foi paga');
END^

-- A slip stands for its installments as they were when it was made: an installment deleted, or whose
-- value or due date changes, cancels the open slips that no longer show it (CANCELA_BOLETO); one settled
-- leaves its live slips open at the bank, which the user is told of (AVISA_BOLETO_ABERTO). An installment
-- is named by its number and its movement code, as "parcela 2 (Cód. Movimento 601)".
CREATE OR ALTER TRIGGER TBL_MOVIMENTO_BOLETOS FOR TBL_MOVIMENTO
ACTIVE AFTER UPDATE OR DELETE POSITION 1
AS
  DECLARE VARIABLE BOLETO INTEGER;
  DECLARE VARIABLE VALOR NUMERIC(15,2);
  DECLARE VARIABLE VENCIMENTO DATE;
  DECLARE VARIABLE PARCELA VARCHAR(60);
BEGIN
  PARCELA = 'parcela ' || COALESCE(OLD.PARCELA || ' ', '') || '(Cód. Movimento ' || OLD.COD_MOVIMENTO || ')';
  IF (DELETING OR (NEW.EXCLUSAO = 'S' AND OLD.EXCLUSAO IS DISTINCT FROM 'S')) THEN
  BEGIN
    FOR SELECT CHBOLETO FROM TBL_ITENS_BOLETO WHERE CHMOVIMENTO = OLD.COD_MOVIMENTO INTO :BOLETO DO
      EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'a ' || :PARCELA || ' foi excluída', NULL, NULL, NULL, NULL);
    EXIT;
  END
  IF (NEW.VALOR_TOTAL IS DISTINCT FROM OLD.VALOR_TOTAL
      OR NEW.DT_VENCIMENTO IS DISTINCT FROM OLD.DT_VENCIMENTO) THEN
    FOR SELECT I.CHBOLETO, I.VALOR, B.DATA_VENC FROM TBL_ITENS_BOLETO I
        JOIN TBL_BOLETO B ON (B.CODIGO = I.CHBOLETO)
        WHERE I.CHMOVIMENTO = NEW.COD_MOVIMENTO
        INTO :BOLETO, :VALOR, :VENCIMENTO DO
    BEGIN
      IF (NEW.VALOR_TOTAL IS DISTINCT FROM OLD.VALOR_TOTAL AND NEW.VALOR_TOTAL IS DISTINCT FROM VALOR) THEN
        EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'o valor da ' || :PARCELA, NULL, NULL,
                                         OLD.VALOR_TOTAL, NEW.VALOR_TOTAL);
      ELSE IF (NEW.DT_VENCIMENTO IS DISTINCT FROM OLD.DT_VENCIMENTO
               AND NEW.DT_VENCIMENTO IS DISTINCT FROM VENCIMENTO) THEN
        EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'o vencimento da ' || :PARCELA, OLD.DT_VENCIMENTO,
                                         NEW.DT_VENCIMENTO, NULL, NULL);
    END
  IF (NEW.BAIXA = 'S' AND OLD.BAIXA IS DISTINCT FROM 'S') THEN
    FOR SELECT CHBOLETO FROM TBL_ITENS_BOLETO WHERE CHMOVIMENTO = NEW.COD_MOVIMENTO INTO :BOLETO DO
      EXECUTE PROCEDURE AVISA_BOLETO_ABERTO(:BOLETO, 'a ' || :PARCELA || ' foi baixada');
END^

-- A borderô title's slip shows the title's due date and value: a change of either cancels the
-- title's open slips that no longer show it (CANCELA_BOLETO). A title repurchased, or settled (its
-- receivable paid at the counter, or marked "OK" in its editor), leaves its live slips open at the bank,
-- which the user is told of (AVISA_BOLETO_ABERTO).
CREATE OR ALTER TRIGGER TBL_CHEQUE_BOLETOS FOR TBL_CHEQUE
ACTIVE AFTER UPDATE POSITION 1
AS
  DECLARE VARIABLE BOLETO INTEGER;
  DECLARE VARIABLE VALOR NUMERIC(15,2);
  DECLARE VARIABLE VENCIMENTO DATE;
  DECLARE VARIABLE TITULO VARCHAR(30);
  DECLARE VARIABLE MOTIVO VARCHAR(100);
BEGIN
  TITULO = 'título nº ' || TRIM(NEW.NUMERO);
  IF (NEW.DTVENCIMENTO IS DISTINCT FROM OLD.DTVENCIMENTO OR NEW.VALOR IS DISTINCT FROM OLD.VALOR) THEN
    FOR SELECT B.CODIGO, B.VALOR, B.DATA_VENC FROM TBL_BORDERO_ITENS BI
        JOIN TBL_BOLETO B ON (B.ORIGEM_GERAL = 'C' AND B.CH_ORIGEM = BI.CODIGO)
        WHERE BI.CHCHEQUE = NEW.CODIGO
        INTO :BOLETO, :VALOR, :VENCIMENTO DO
    BEGIN
      IF (NEW.DTVENCIMENTO IS DISTINCT FROM OLD.DTVENCIMENTO
          AND NEW.DTVENCIMENTO IS DISTINCT FROM VENCIMENTO) THEN
        EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'o vencimento do ' || :TITULO, OLD.DTVENCIMENTO,
                                         NEW.DTVENCIMENTO, NULL, NULL);
      ELSE IF (NEW.VALOR IS DISTINCT FROM OLD.VALOR AND NEW.VALOR IS DISTINCT FROM VALOR) THEN
        EXECUTE PROCEDURE CANCELA_BOLETO(:BOLETO, 'o valor do ' || :TITULO, NULL, NULL, OLD.VALOR, NEW.VALOR);
    END
  IF (NEW.STATUS = 'RE' AND OLD.STATUS IS DISTINCT FROM 'RE') THEN
    MOTIVO = 'o ' || TITULO || ' foi recomprado';
  ELSE IF (NEW.SITUACAO = 'OK' AND OLD.SITUACAO IS DISTINCT FROM 'OK') THEN
    MOTIVO = 'o ' || TITULO || ' foi baixado';
  IF (MOTIVO IS NOT NULL) THEN
    FOR SELECT B.CODIGO FROM TBL_BORDERO_ITENS BI
        JOIN TBL_BOLETO B ON (B.ORIGEM_GERAL = 'C' AND B.CH_ORIGEM = BI.CODIGO)
        WHERE BI.CHCHEQUE = NEW.CODIGO
        INTO :BOLETO DO
      EXECUTE PROCEDURE AVISA_BOLETO_ABERTO(:BOLETO, :MOTIVO);
END^

-- An order's own slips (BOLETOS_DOCUMENTO): cancelled when it is deleted or marked cancelled, or when its
-- total changes and they no longer show it; told of when it becomes paid.
CREATE OR ALTER TRIGGER TBL_OS_BOLETOS FOR TBL_OS
ACTIVE AFTER UPDATE OR DELETE POSITION 20
AS
BEGIN
  IF (DELETING) THEN
    EXECUTE PROCEDURE BOLETOS_DOCUMENTO('O', OLD.CODIGO, 'E', NULL, NULL);
  ELSE
  BEGIN
    IF (NEW.CANCELADA = 'S' AND OLD.CANCELADA IS DISTINCT FROM 'S') THEN
      EXECUTE PROCEDURE BOLETOS_DOCUMENTO('O', NEW.CODIGO, 'C', NULL, NULL);
    ELSE IF (NEW.VLTOTAL IS DISTINCT FROM OLD.VLTOTAL) THEN
      EXECUTE PROCEDURE BOLETOS_DOCUMENTO('O', NEW.CODIGO, 'V', OLD.VLTOTAL, NEW.VLTOTAL);
    IF (NEW.PAG = 'S' AND OLD.PAG IS DISTINCT FROM 'S') THEN
      EXECUTE PROCEDURE BOLETOS_DOCUMENTO('O', NEW.CODIGO, 'P', NULL, NULL);
  END
END^

-- A sale's own slips (BOLETOS_DOCUMENTO): cancelled when it is deleted or marked cancelled, or when its
-- total changes and they no longer show it; told of when it becomes paid.
CREATE OR ALTER TRIGGER TBL_VENDA_BOLETOS FOR TBL_VENDA
ACTIVE AFTER UPDATE OR DELETE POSITION 20
AS
BEGIN
  IF (DELETING) THEN
    EXECUTE PROCEDURE BOLETOS_DOCUMENTO('V', OLD.CODIGO, 'E', NULL, NULL);
  ELSE
  BEGIN
    IF (NEW.CANCELADA = 'S' AND OLD.CANCELADA IS DISTINCT FROM 'S') THEN
      EXECUTE PROCEDURE BOLETOS_DOCUMENTO('V', NEW.CODIGO, 'C', NULL, NULL);
    ELSE IF (NEW.VLTOTAL IS DISTINCT FROM OLD.VLTOTAL) THEN
      EXECUTE PROCEDURE BOLETOS_DOCUMENTO('V', NEW.CODIGO, 'V', OLD.VLTOTAL, NEW.VLTOTAL);
    IF (NEW.PAG = 'S' AND OLD.PAG IS DISTINCT FROM 'S') THEN
      EXECUTE PROCEDURE BOLETOS_DOCUMENTO('V', NEW.CODIGO, 'P', NULL, NULL);
  END
END^

-- A cancelled slip is never marked printed, and is settled only as collected by the bank anyway, with
-- the date and the amount the bank received; a slip not settled keeps neither. Whatever writes it.
CREATE OR ALTER TRIGGER TBL_BOLETO_CANCELADO FOR TBL_BOLETO
ACTIVE BEFORE UPDATE POSITION 1
AS
BEGIN
  IF (NEW.BAIXADO IS DISTINCT FROM 'S') THEN
  BEGIN
    NEW.DATA_BAIXA = NULL;
    NEW.VALOR_BAIXA = NULL;
  END
  IF (NEW.CANCELADO IS DISTINCT FROM 'S') THEN EXIT;
  IF (NEW.BAIXADO = 'S' AND (OLD.BAIXADO IS DISTINCT FROM 'S' OR OLD.CANCELADO IS DISTINCT FROM 'S')
      AND (NEW.DATA_BAIXA IS NULL OR COALESCE(NEW.VALOR_BAIXA, 0) <= 0)) THEN
    EXCEPTION EX_BOLETO_CANCELADO 'O boleto nº ' || NEW.CODIGO || ' está cancelado e só pode ser baixado '
      || 'com a data e o valor recebidos pelo banco: ' || COALESCE(NEW.MOTIVO_CANCELAMENTO, '') || '.';
  IF (NEW.DATA_IMPRESSAO IS NOT NULL AND NEW.DATA_IMPRESSAO IS DISTINCT FROM OLD.DATA_IMPRESSAO) THEN
    EXCEPTION EX_BOLETO_CANCELADO 'O boleto nº ' || NEW.CODIGO || ' está cancelado e não pode ser impresso: '
      || COALESCE(NEW.MOTIVO_CANCELAMENTO, '') || '.';
END^

SET TERM ; ^
COMMIT;

-- What a movement group was generated from, kept on installment 1 (TBL_MOVIMENTO.VALOR_GERACAO and
--   TOTAL_GERACAO, last columns as in a new database); groups made before stay empty
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = 'TBL_MOVIMENTO' AND RDB$FIELD_NAME = 'VALOR_GERACAO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TBL_MOVIMENTO ADD VALOR_GERACAO NUMERIC(15,2)';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = 'TBL_MOVIMENTO' AND RDB$FIELD_NAME = 'TOTAL_GERACAO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE TBL_MOVIMENTO ADD TOTAL_GERACAO NUMERIC(15,2)';
END^
SET TERM ; ^
COMMIT;

-- The level this file brings the database to
UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, DESCRICAO, DATA_VERSAO, VERSAO, DATA_HORA, NR_SCRIPT)
VALUES ('VELK-130.SQL', 'Atualização do nível 129 para o 130',
        LPAD(CAST(EXTRACT(DAY FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        LPAD(CAST(EXTRACT(MONTH FROM CURRENT_DATE) AS VARCHAR(2)), 2, '0') || '/' ||
        CAST(EXTRACT(YEAR FROM CURRENT_DATE) AS VARCHAR(4)),
        '1.0', CURRENT_TIMESTAMP, 130)
MATCHING (ARQUIVO);
COMMIT;
