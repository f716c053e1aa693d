-- fiscal: rows a new database starts with.

INSERT INTO TBL_TEMP_NFE (CODIGO) VALUES (1);

COMMIT;
